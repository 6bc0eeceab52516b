// Keys go to what is on top: while the settings panel, a dialog, the
// level-complete panel or a full-screen ad is shown, no key reaches the board
// or the screen behind it, and back closes the top one only. A full-screen ad
// closes by Escape, Enter or Space once its close button shows (not before),
// and Tab reaches that button, an object of the dump with a full-size target.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "game/levels/World.h"
#include "support/LevelSolver.h"
#include "support/RunGame.h"

namespace {

using nlohmann::json;

const std::string kToLevelOne =
    "wait 1200\ntap-object QuickPlay\nwait 60\ntap-object LevelButton/Text text=1\nwait 240\n";
// A move by key first, so that an undo reaching the board would show.
const std::string kOneMove = "key up\nkey space\nwait 30\n";
const std::string kToLevelFive =
    "wait 1200\ntap-object QuickPlay\nwait 60\ntap-object LevelButton/Text text=5\nwait 240\n";

// Every key the board and the screens take, Enter and Space before anything
// has the focus, then the arrows and Tab that move it.
const std::vector<std::string> kKeys = {"ctrl+z", "enter", "space", "shift+space", "up",    "down",
                                        "left",   "right", "tab",   "shift+tab",   "ctrl+z"};

bool StartsWith(const std::string& s, const std::string& head) { return s.compare(0, head.size(), head) == 0; }

const json* Find(const json& dump, const std::string& path) {
  for (auto& o : dump["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}

// What no key may change under what is on top: the scene, each tile's turn,
// the moves and undo steps, the valve, the board's own focus.
std::string Behind(const json& dump) {
  std::string s = dump["scene"].get<std::string>();
  for (auto& o : dump["objects"]) {
    const std::string name = o["name"];
    if (name == "Pipe")
      s += " " + o["dx"].dump() + "," + o["dy"].dump() + ":" + o["angle"].dump();
    else if (name == "Party")
      s += " moves " + o["moves"].dump() + " undo " + o["undoSteps"].dump() + " over " + o["over"].dump();
    else if (name == "valve")
      s += " valve " + o["opened"].dump();
    else if (name == "Board")
      s += " board " + o.value("focusCell", json()).dump();
  }
  return s;
}

std::string FocusIn(const json& dump) {
  for (auto& o : dump["objects"])
    if (o["name"] == "FocusFrame" && o["shown"].get<bool>() && o.contains("focus")) return o["focus"];
  return "";
}

struct OnTop {
  const char* name;
  std::string args, prefs;
  std::string open;  // from the launch to the thing shown
  std::string top;   // its path
  // After back: the path that is gone ("" when back is not tried), and the one still there.
  std::string goneAfterBack, stillAfterBack;
  bool undoesAfterBack = false;  // the board on top again: Ctrl+Z takes its move back
};

int UndoSteps(const json& dump) {
  for (auto& o : dump["objects"])
    if (o["name"] == "Party") return o["undoSteps"].get<int>();
  return -1;
}

// The script that solves level five, from a run that looks at its board.
std::string SolveLevelFive(const std::string& prefs) {
  GameRun look("ontop-look");
  std::ofstream(look.Path("data/prefs.json")) << prefs;
  look.WriteScript(kToLevelFive + "dump " + look.Path("board.json") + "\n");
  EXPECT_EQ(look.Run("--ads fill=0 --seed 11"), 0) << look.stderrText;
  WorldBeginner pack;
  return kToLevelFive + LevelSolver::SolveScript(*pack.Get(5), LevelSolver::ReadBoard(look.Json("board.json")));
}

TEST(KeysOnTop, NoKeyReachesTheBoardOrScreenBehindWhatIsShownAndBackClosesOnlyIt) {
  const std::string fifth = R"({"best_passed_beginner": 4})";
  const std::string solved = SolveLevelFive(fifth) + "wait 200\n";  // the panel, and the rate dialog over it
  const OnTop cases[] = {
      {"settings", "--ads fill=0", "", kToLevelOne + kOneMove + "tap-object SettingsButton\nwait 60\n",
       "Canvas/SettingsPanel", "Canvas/SettingsPanel", "Board", true},
      {"dialog", "--ads fill=0", fifth, solved, "Canvas/YesNoDialog", "Canvas/YesNoDialog", "Canvas/GameOverPanel"},
      {"panel", "--ads fill=0", fifth, solved + "key back\nwait 30\n", "Canvas/GameOverPanel", "", ""},
      // The rewarded ad a hint asks for, keyed before its close button shows:
      // back is refused too, and the ad stays.
      {"ad", "--ads fill=1.0", "", kToLevelOne + kOneMove + "tap-object HintButton\nwait 10\n", "AdOverlay/FullScreen",
       "", "AdOverlay/FullScreen"},
  };
  for (const OnTop& c : cases) {
    SCOPED_TRACE(c.name);
    GameRun run(std::string("ontop-") + c.name);
    if (!c.prefs.empty()) std::ofstream(run.Path("data/prefs.json")) << c.prefs;
    std::string script = c.open + "dump " + run.Path("before.json") + "\n";
    for (size_t i = 0; i < kKeys.size(); ++i)
      script += "key " + kKeys[i] + "\nwait 2\ndump " + run.Path("key" + std::to_string(i) + ".json") + "\n";
    script += "key back\nwait 40\ndump " + run.Path("back.json") + "\nkey ctrl+z\nwait 30\ndump " +
              run.Path("undone.json") + "\n";
    run.WriteScript(script);
    ASSERT_EQ(run.Run(c.args + " --seed 11"), 0) << run.stderrText;
    const json before = run.Json("before.json");
    ASSERT_TRUE(Find(before, c.top)) << c.top << " is not shown";
    const std::string behind = Behind(before);
    for (size_t i = 0; i < kKeys.size(); ++i) {
      const json after = run.Json("key" + std::to_string(i) + ".json");
      EXPECT_EQ(Behind(after), behind) << "after " << kKeys[i];
      EXPECT_TRUE(Find(after, c.top)) << c.top << " gone after " << kKeys[i];
      const std::string focus = FocusIn(after);
      EXPECT_TRUE(focus.empty() || StartsWith(focus, c.top)) << "focus on " << focus << " after " << kKeys[i];
    }
    if (!c.stillAfterBack.empty()) {
      const json back = run.Json("back.json");
      EXPECT_EQ(Behind(back), behind) << "after back";
      if (!c.goneAfterBack.empty()) {
        EXPECT_FALSE(Find(back, c.goneAfterBack)) << "back left " << c.goneAfterBack;
      }
      EXPECT_TRUE(Find(back, c.stillAfterBack)) << "back closed " << c.stillAfterBack << " too";
    }
    if (c.undoesAfterBack) {
      EXPECT_EQ(UndoSteps(before), 1);
      EXPECT_EQ(UndoSteps(run.Json("undone.json")), 0) << "Ctrl+Z did not reach the board on top";
    }
  }
}

// Each of back (Escape), Enter and Space on the launch-time app-open ad over
// Home (closed by no timer, as a player sees it): refused while the close
// button counts down, and Tab finds nothing then; once it shows, Tab reaches
// it and the key closes the ad, and only the ad.
TEST(KeysOnTop, AFullScreenAdClosesByEscapeEnterOrSpaceOnceItsCloseButtonShows) {
  const std::string kButton = "AdOverlay/FullScreen/CloseButton";
  for (const std::string key : {"back", "enter", "space"}) {
    SCOPED_TRACE(key);
    GameRun run("ontop-close-" + key);
    run.WriteScript("wait 640\nkey " + key + "\nkey tab\nwait 2\ndump " + run.Path("early.json") +
                    "\nwait 200\nkey tab\nwait 1\ndump " + run.Path("shown.json") + "\nkey " + key +
                    "\nwait 30\ndump " + run.Path("closed.json") + "\n");
    ASSERT_EQ(run.Run("--ads fill=1.0,auto_close=off --seed 11"), 0) << run.stderrText;

    const json early = run.Json("early.json");
    ASSERT_TRUE(Find(early, "AdOverlay/FullScreen")) << "no ad up";
    EXPECT_EQ(FocusIn(early), "") << "Tab found a stop before the close button showed";
    EXPECT_TRUE(run.Logged("close app-open aqueduct-test/app-open refused")) << run.log;

    const json shown = run.Json("shown.json");
    const json* button = Find(shown, kButton);
    EXPECT_TRUE(button && button->contains("target")) << "no " << kButton << " with a target";
    if (button && button->contains("target")) {
      EXPECT_GE((*button)["target"][2].get<float>(), 96.f);
      EXPECT_GE((*button)["target"][3].get<float>(), 96.f);
      EXPECT_TRUE((*button)["interactable"].get<bool>());
    }
    EXPECT_EQ(FocusIn(shown), kButton);

    const json closed = run.Json("closed.json");
    EXPECT_FALSE(Find(closed, "AdOverlay/FullScreen")) << "the ad is still up";
    EXPECT_EQ(closed["scene"], "Home") << "the key went on to the screen behind";
    EXPECT_TRUE(run.Logged("close app-open aqueduct-test/app-open after")) << run.log;
  }
}

}  // namespace
