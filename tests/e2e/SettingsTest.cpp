// The settings panel as a player uses it, headless: every switch flipped from
// the home screen is stored at once and read back by the next launch, the
// home screen's own music and sounds switches follow the panel's (and the
// other way round), patterned water draws drifting stripes along the whole
// path of a solved level, and the progress row saves a backup beside the
// store and brings the newest one in on another data folder; the saved
// file's path shows whole inside the panel at every length and a tap copies
// it; "More games" says what came of the link; the how-to-play card opens
// from the panel and closes every way a player closes it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <set>

#include "game/levels/CatalogueVersion.h"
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
  // The backup says which catalogue its records are of.
  EXPECT_EQ(saved,
            (nlohmann::json{
                {"best_level_passed", 12}, {"best_passed_beginner", 12}, {"catalogue_version", kCatalogueVersion}}));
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

struct Box {
  float x = 0, y = 0, w = 0, h = 0;
  bool Holds(const Box& o) const { return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h; }
  bool Meets(const Box& o) const { return o.x < x + w && x < o.x + o.w && o.y < y + h && y < o.y + o.h; }
};
std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "(" << b.x << ", " << b.y << ", " << b.w << " x " << b.h << ")";
}

Box Rect(const nlohmann::json& dump, const std::string& path) {
  const nlohmann::json o = Object(dump, path);
  EXPECT_TRUE(o.contains("rect")) << path;
  if (!o.contains("rect")) return {};
  const nlohmann::json& r = o["rect"];
  return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
}

// The cream card inside panel.svg's frame, its header band and its foot
// (600 x 720 as drawn, stretched to the frame's rectangle).
Box Card(const Box& frame) {
  const float sx = frame.w / 600, sy = frame.h / 720;
  return {frame.x + 20 * sx, frame.y + 150 * sy, frame.w - 40 * sx, frame.h - 180 * sy};
}

std::string WithoutSpaces(std::string text) {
  std::erase(text, ' ');
  return text;
}

// The saved file's path, short, under a home folder as a player's is, and in
// a 200-character folder with a 60-character name in it: every line of the
// note inside the panel's card, nothing of it lost, nothing over the row
// above; a tap on it copies the file's full path and toasts "Copied".
TEST(Settings, TheSavedPathShowsWholeInsideThePanelAndATapCopiesIt) {
  GameRun run("settings-path");
  const std::string home = run.Path("home");
  std::string deep = run.Path("deep") + "/" + std::string(60, 'n');
  for (int i = 0; deep.size() < 200; ++i) deep += "/folder" + std::to_string(i);
  deep.resize(200);
  if (deep.back() == '/') deep.back() = 'f';
  const struct {
    const char* name;
    std::string dataDir;
    std::string shownFolder;
    size_t atLeastLines;
  } cases[] = {{"short", "/tmp/aq" + std::to_string(::getpid()), "/tmp/aq" + std::to_string(::getpid()), 1},
               {"home", home + "/.local/share/aqueduct", "~/.local/share/aqueduct", 2},
               {"deep", deep, deep, 6}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::create_directories(c.dataDir);
    run.WriteScript("wait 240\n" + kOpen + "tap-object SettingsPanel/ExportButton\nwait 5\ndump " +
                    run.Path("saved.json") + "\ntap-object SettingsPanel/ProgressNote\nwait 2\ndump " +
                    run.Path("copied.json") + "\n");
    ASSERT_EQ(run.Launch("SDL_AUDIODRIVER=dummy HOME=" + home, "--headless",
                         kNoAds + "--scene Home --data-dir " + c.dataDir, true),
              0)
        << run.stderrText;
    std::string backup;
    for (auto& f : std::filesystem::directory_iterator(c.dataDir))
      if (f.path().filename().string().rfind("progress-backup-", 0) == 0) backup = f.path().string();
    ASSERT_FALSE(backup.empty());

    const nlohmann::json saved = run.Json("saved.json");
    const nlohmann::json note = Object(saved, "SettingsPanel/ProgressNote");
    const std::string text = note["text"];
    EXPECT_EQ(text, "Saved to " + c.shownFolder + "/" + std::filesystem::path(backup).filename().string());
    std::string joined;
    for (auto& line : note["lines"]) joined += line.get<std::string>();
    EXPECT_EQ(WithoutSpaces(joined), WithoutSpaces(text)) << "every character shown, none cut";
    EXPECT_GE(note["lines"].size(), c.atLeastLines) << note["lines"].dump();
    const Box frame = Rect(saved, "SettingsPanel/Frame"), card = Card(frame),
              shown = Rect(saved, "SettingsPanel/ProgressNote");
    EXPECT_TRUE(card.Holds(shown)) << "the note " << shown << " in the card " << card;
    EXPECT_TRUE((Box{0, 0, 720, 1280}).Holds(frame)) << "the panel " << frame << " on the screen";
    for (const char* above : {"ExportButton", "ImportButton", "ProgressBadge", "FullscreenToggle"})
      EXPECT_FALSE(Rect(saved, std::string("SettingsPanel/") + above).Meets(shown)) << above;

    const nlohmann::json copied = run.Json("copied.json");
    EXPECT_EQ(copied["clipboard"], backup) << "the full path, not the one shortened with ~";
    EXPECT_EQ(Object(copied, "Toast/Pill/Message")["text"], "Copied");
    std::filesystem::remove_all(c.dataDir);
  }
}

// "More games" from the home screen toasts what came of the link: opened by
// the desktop's opener (a stand-in xdg-open that writes down its link), not
// opened where there is none on PATH, nor in a run without a window.
TEST(Settings, MoreGamesSaysWhatCameOfTheLink) {
  GameRun run("settings-more-games");
  const std::string bin = run.Path("bin"), empty = run.Path("empty");
  std::filesystem::create_directories(bin);
  std::filesystem::create_directories(empty);
  const std::string opener = bin + "/xdg-open";
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s' \"$1\" > " + run.Path("opened.txt") + "\n";
  ::chmod(opener.c_str(), 0755);
  const struct {
    const char* name;
    const char* mode;
    std::string path;
    const char* toast;
  } cases[] = {{"an opener", "", bin, "Opened in your browser"},
               {"none on PATH", "", empty, "Not opened: this computer has no xdg-open to open links"},
               {"no window", "--headless", bin, "Not opened: a run without a window opens no browser"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(run.Path("opened.txt"));
    run.WriteScript("wait 90\ntap-object Switches/StoreButton\nwait 3\ndump " + run.Path("toast.json") + "\nquit\n");
    const std::string environment =
        std::string(*c.mode ? "SDL_AUDIODRIVER=dummy" : "env -u SDL_AUDIODRIVER SDL_VIDEODRIVER=dummy") +
        " PATH=" + c.path;
    ASSERT_EQ(run.Launch(environment, c.mode, kNoAds + "--scene Home", true), 0) << run.stderrText;
    EXPECT_EQ(Object(run.Json("toast.json"), "Toast/Pill/Message")["text"], c.toast);
    const bool opened = std::string(c.toast) == "Opened in your browser";
    for (int i = 0; opened && i < 100 && !std::filesystem::exists(run.Path("opened.txt")); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(run.Read("opened.txt"), opened ? "https://play.google.com/store/apps/developer?id=Aqueduct+Games" : "");
  }
}

// The panel's HowToPlayButton opens the card with its three pictures, each
// with two lines, all inside the card; back (Escape), its close button, a
// tap outside it and the keyboard each close it and leave the panel open,
// and a second back closes the panel.
TEST(Settings, TheHowToPlayCardOpensFromThePanelAndClosesEveryWay) {
  const struct {
    const char* way;
    const char* open;
    const char* close;
  } cases[] = {
      {"back", "tap-object SettingsPanel/HowToPlayButton\n", "key back\n"},
      {"its close button", "tap-object SettingsPanel/HowToPlayButton\n", "tap-object HowToPlayCard/CloseButton\n"},
      {"a tap outside", "tap-object SettingsPanel/HowToPlayButton\n", "tap 360 40\n"},
      // Tab's first stop is the panel's top left: the button; then the card's only control.
      {"the keyboard", "key tab\nkey enter\n", "key tab\nkey enter\n"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.way);
    GameRun run("settings-how-to-play");
    run.WriteScript("wait 240\n" + kOpen + c.open + "wait 5\ndump " + run.Path("open.json") + "\n" + c.close +
                    "wait 5\ndump " + run.Path("closed.json") + "\nkey back\nwait 5\ndump " + run.Path("back.json") +
                    "\n");
    ASSERT_EQ(run.Run(kNoAds + "--scene Home"), 0) << run.stderrText;
    const nlohmann::json open = run.Json("open.json");
    ASSERT_FALSE(Object(open, "SettingsPanel/HowToPlayButton").is_null());
    ASSERT_FALSE(Object(open, "SettingsPanel/HowToPlayCard").is_null()) << "opened";
    const Box card = Rect(open, "HowToPlayCard/Frame");
    for (const char* step : {"TurnStep", "ValveStep", "DrainStep"}) {
      const std::string at = std::string("HowToPlayCard/") + step;
      for (const char* part : {"/Picture", "/Line1", "/Line2"}) {
        const nlohmann::json o = Object(open, at + part);
        ASSERT_FALSE(o.is_null()) << at << part;
        if (std::string(part) != "/Picture") {
          EXPECT_FALSE(o["text"].get<std::string>().empty()) << at << part;
        }
      }
      for (auto& o : open["objects"]) {
        const std::string path = o["path"];
        if (path.find(at + "/") != std::string::npos && o.contains("rect")) {
          EXPECT_TRUE(card.Holds(Rect(open, path))) << path << " " << Rect(open, path) << " in " << card;
        }
      }
    }
    const nlohmann::json closed = run.Json("closed.json");
    EXPECT_TRUE(Object(closed, "HowToPlayCard").is_null()) << "closed";
    EXPECT_FALSE(Object(closed, "SettingsPanel").is_null()) << "the panel stays";
    EXPECT_TRUE(Object(run.Json("back.json"), "SettingsPanel").is_null()) << "then back closes the panel";
  }
}

}  // namespace
