// The settings panel as a player uses it, headless: every switch flipped from
// the home screen is stored at once and read back by the next launch, the
// home screen's own music and sounds switches follow the panel's (and the
// other way round), patterned water draws drifting stripes along the whole
// path of a solved level, and the progress row saves a backup beside the
// store and brings the newest one in on another data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "game/levels/World.h"
#include "support/LevelSolver.h"
#include "support/RunGame.h"

namespace {

const std::string kNoAds = "--ads fill=0 ";
const std::string kToHome = "wait 1180\n";
const std::string kOpen = "tap-object SettingsButton\nwait 20\n";
const std::string kClose = "tap-object SettingsPanel/CloseButton\nwait 20\n";

nlohmann::json Object(const nlohmann::json& dump, const std::string& path) {
  for (auto& o : dump["objects"]) {
    std::string p = o["path"].get<std::string>();
    if (p.size() >= path.size() && p.compare(p.size() - path.size(), path.size(), path) == 0) return o;
  }
  return {};
}

bool IsOn(const nlohmann::json& dump, const std::string& path) {
  const nlohmann::json o = Object(dump, path);
  EXPECT_FALSE(o.is_null()) << path;
  return !o.is_null() && o["isOn"].get<bool>();
}

// Each switch of the panel, its key, the key's value while it is on, and
// whether a fresh install has it on.
const struct {
  const char* toggle;
  const char* key;
  int whenOn;
  bool fresh;
} kSwitches[] = {{"MusicToggle", "mute", 0, true},
                 {"SoundsToggle", "fx_mute", 0, true},
                 {"ReducedMotionToggle", "reduced_motion", 1, false},
                 {"WaterPatternToggle", "water_pattern", 1, false},
                 {"FullscreenToggle", "fullscreen", 1, false}};

int Stored(int whenOn, bool on) { return on ? whenOn : 1 - whenOn; }

TEST(Settings, EverySwitchIsStoredAtOnceAndTheNextLaunchShowsIt) {
  GameRun run("settings");
  std::string flip;
  for (auto& s : kSwitches) flip += std::string("tap-object SettingsPanel/") + s.toggle + "\nwait 5\n";
  run.WriteScript(kToHome + kOpen + flip + "dump " + run.Path("flipped.json") + "\n" + kClose + "dump " +
                  run.Path("closed.json") + "\n");
  ASSERT_EQ(run.Run(kNoAds), 0) << run.stderrText;
  const nlohmann::json prefs = run.Json("data/prefs.json");
  for (auto& s : kSwitches) EXPECT_EQ(prefs[s.key], Stored(s.whenOn, !s.fresh)) << s.key;
  const nlohmann::json flipped = run.Json("flipped.json");
  EXPECT_FALSE(IsOn(flipped, "Switches/MusicToggle"));  // the home screen's own, under the panel
  EXPECT_FALSE(IsOn(flipped, "Switches/FXToggle"));
  EXPECT_TRUE(Object(run.Json("closed.json"), "SettingsPanel").is_null());
  EXPECT_TRUE(run.Logged("window: full screen on"));
  EXPECT_TRUE(flipped["fullscreen"].get<bool>());  // the window follows its switch

  // The next launch: music back on from the home screen, then the panel shows all.
  run.WriteScript(kToHome + "tap-object Switches/MusicToggle\nwait 5\n" + kOpen + "dump " + run.Path("again.json") +
                  "\n");
  ASSERT_EQ(run.Run(kNoAds), 0) << run.stderrText;
  const nlohmann::json again = run.Json("again.json");
  EXPECT_TRUE(again["fullscreen"].get<bool>());  // and opens that way
  for (auto& s : kSwitches) {
    const bool music = std::string(s.toggle) == "MusicToggle";
    EXPECT_EQ(IsOn(again, std::string("SettingsPanel/") + s.toggle), music || !s.fresh) << s.toggle;
  }
  EXPECT_EQ(run.Json("data/prefs.json")["mute"], 0);
}

// The water's stripes along a solved first level, with the pattern on and off.
TEST(Settings, PatternedWaterStripesTheWholePathAndDrifts) {
  const struct {
    const char* name;
    int pattern;
  } cases[] = {{"on", 1}, {"off", 0}};
  for (auto& c : cases) {
    const std::string prefs = "{\"water_pattern\": " + std::to_string(c.pattern) + "}";
    const std::string args = kNoAds + "--scene Game --pack beginner --level 1 --seed 11";
    GameRun look(std::string("pattern-look-") + c.name);
    std::ofstream(look.Path("data/prefs.json")) << prefs;
    look.WriteScript("wait 100\ndump " + look.Path("start.json") + "\n");
    ASSERT_EQ(look.Run(args), 0) << look.stderrText;
    WorldBeginner pack;
    const std::string solve =
        "wait 100\n" + LevelSolver::SolveScript(*pack.Get(1), LevelSolver::ReadBoard(look.Json("start.json")));

    GameRun run(std::string("pattern-") + c.name);
    std::ofstream(run.Path("data/prefs.json")) << prefs;
    run.WriteScript(solve + "wait 40\ndump " + run.Path("a.json") + "\nwait 20\ndump " + run.Path("b.json") + "\n");
    ASSERT_EQ(run.Run(args), 0) << run.stderrText;
    ASSERT_TRUE(run.Logged("water: 19 tiles, drain reached")) << c.name;
    // The stripes shown: one set in each wet tile, under its water picture.
    auto phases = [](const nlohmann::json& dump) {
      std::vector<int> out;
      for (auto& o : dump["objects"])
        if (o["name"] == "stripes" && o["active"].get<bool>()) out.push_back(o["phase"].get<int>());
      return out;
    };
    const std::vector<int> a = phases(run.Json("a.json")), b = phases(run.Json("b.json"));
    ASSERT_EQ(a.size(), 19u) << c.name;
    ASSERT_EQ(b.size(), 19u) << c.name;
    for (size_t i = 0; i < a.size(); ++i) {
      if (c.pattern) {
        EXPECT_GE(a[i], 0) << c.name;
        EXPECT_NE(a[i], b[i]) << "a third of a second later the stripes have moved on";
      } else {
        EXPECT_EQ(a[i], -1);
      }
    }
  }
}

TEST(Settings, TheProgressRowSavesABackupBesideTheStoreAndAnotherFolderLoadsIt) {
  const std::string saveOrLoad = "wait 240\n" + kOpen;
  GameRun from("settings-backup-from");
  std::ofstream(from.Path("data/prefs.json")) << R"({"best_level_passed": 12, "best_passed_beginner": 12, "mute": 1})";
  from.WriteScript(saveOrLoad + "tap-object SettingsPanel/ExportButton\nwait 5\ndump " + from.Path("saved.json") +
                   "\n");
  ASSERT_EQ(from.Run(kNoAds + "--scene Home"), 0) << from.stderrText;
  std::filesystem::path backup;
  for (auto& f : std::filesystem::directory_iterator(from.dir / "data"))
    if (f.path().filename().string().rfind("progress-backup-", 0) == 0) backup = f.path();
  ASSERT_FALSE(backup.empty());
  const nlohmann::json saved = nlohmann::json::parse(from.Read("data/" + backup.filename().string()));
  EXPECT_EQ(saved, nlohmann::json::parse(R"({"best_level_passed": 12, "best_passed_beginner": 12})"));
  const std::string note = Object(from.Json("saved.json"), "SettingsPanel/ProgressNote")["text"];
  EXPECT_NE(note.find("Saved to"), std::string::npos) << note;
  EXPECT_NE(note.find(backup.filename().string()), std::string::npos) << note;

  GameRun to("settings-backup-to");
  const std::string load =
      saveOrLoad + "tap-object SettingsPanel/ImportButton\nwait 5\ndump " + to.Path("loaded.json") + "\n";
  to.WriteScript(load);
  ASSERT_EQ(to.Run(kNoAds + "--scene Home"), 0) << to.stderrText;
  EXPECT_NE(Object(to.Json("loaded.json"), "SettingsPanel/ProgressNote")["text"].get<std::string>().find(
                "No progress-backup"),
            std::string::npos);
  std::filesystem::copy_file(backup, to.dir / "data" / backup.filename());
  ASSERT_EQ(to.Run(kNoAds + "--scene Home"), 0) << to.stderrText;
  EXPECT_NE(Object(to.Json("loaded.json"), "SettingsPanel/ProgressNote")["text"].get<std::string>().find(
                "Loaded 2 better records"),
            std::string::npos);
  const nlohmann::json prefs = nlohmann::json::parse(to.Read("data/prefs.json"));
  EXPECT_EQ(prefs["best_passed_beginner"], 12);
  EXPECT_EQ(prefs["best_level_passed"], 12);
}

}  // namespace
