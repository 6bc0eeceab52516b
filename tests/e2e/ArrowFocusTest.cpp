// The arrows move the keyboard's focus in the menus and the level grid: Up
// and Down to the next row (the stop nearest across), Left and Right along
// the row, stopping at the edges; in the level grid by its rows and columns,
// scrolling it to bring the next row into sight. Quick play is a Tab stop,
// and Enter presses it. Each walk is a table: the key, and where the focus is
// after it (each step starts where the one before ended).
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/RunGame.h"

namespace {

using nlohmann::json;

struct Step {
  const char* key;
  std::string focus;  // the focused object's path, ending "#N" for level N's button
};

// The focused object's path; for a level button, with the number it shows.
std::string FocusIn(const json& dump) {
  for (auto& frame : dump["objects"]) {
    if (frame["name"] != "FocusFrame" || !frame["shown"].get<bool>() || !frame.contains("focus")) continue;
    const std::string path = frame["focus"];
    const json& r = frame["rect"];
    for (auto& o : dump["objects"]) {
      if (o["path"] != path + "/Text" || !o.contains("rect") || !o.contains("text")) continue;
      const float x = o["rect"][0].get<float>() + o["rect"][2].get<float>() / 2;
      const float y = o["rect"][1].get<float>() + o["rect"][3].get<float>() / 2;
      if (x >= r[0].get<float>() && x <= r[0].get<float>() + r[2].get<float>() && y >= r[1].get<float>() &&
          y <= r[1].get<float>() + r[3].get<float>() && path.size() >= 11 &&
          path.compare(path.size() - 11, 11, "LevelButton") == 0)
        return path + "#" + o["text"].get<std::string>();
    }
    return path;
  }
  return "";
}

void Walk(const std::string& name, const std::string& prefs, const std::string& open, const std::vector<Step>& steps) {
  GameRun run("arrows-" + name);
  if (!prefs.empty()) std::ofstream(run.Path("data/prefs.json")) << prefs;
  std::string script = open;
  for (size_t i = 0; i < steps.size(); ++i)
    script += std::string("key ") + steps[i].key + "\nwait 2\ndump " + run.Path(std::to_string(i) + ".json") + "\n";
  run.WriteScript(script);
  ASSERT_EQ(run.Run("--ads fill=0 --seed 11"), 0) << run.stderrText;
  std::string from = "(none)";
  for (size_t i = 0; i < steps.size(); ++i) {
    const std::string focus = FocusIn(run.Json(std::to_string(i) + ".json"));
    EXPECT_EQ(focus, steps[i].focus) << "step " << i << ": " << steps[i].key << " from " << from;
    from = focus;
  }
}

const std::string kHome = "wait 1200\n";

TEST(ArrowFocus, OnHomeTheArrowsGoByRowsAndStopAtTheEdges) {
  const std::string bar = "Canvas/TopBar/", sw = "Canvas/Switches/";
  Walk("home", "", kHome,
       {{"down", bar + "BackButton"},  // nothing focused yet: the first stop
        {"right", bar + "SettingsButton"},
        {"right", bar + "SettingsButton"},
        {"down", "Canvas/Menu/PlayButton"},
        {"left", "Canvas/Menu/PlayButton"},
        {"down", sw + "FXToggle"},  // the nearer of the two either side, the first in reading order
        {"left", sw + "MusicToggle"},
        {"left", sw + "MusicToggle"},
        {"right", sw + "FXToggle"},
        {"right", sw + "InviteButton"},
        {"right", sw + "StoreButton"},
        {"right", sw + "StoreButton"},
        {"down", "QuickPlay"},
        {"down", "QuickPlay"},
        {"up", sw + "FXToggle"},
        {"up", "Canvas/Menu/PlayButton"},
        {"up", bar + "BackButton"},
        {"up", bar + "BackButton"}});
}

TEST(ArrowFocus, QuickPlayIsATabStopAndEnterPressesIt) {
  GameRun run("arrows-quick");
  run.WriteScript(kHome + "key shift+tab\nwait 2\ndump " + run.Path("last.json") +
                  "\nkey tab\nkey shift+tab\nwait 2\n" + "key enter\nwait 60\ndump " + run.Path("pressed.json") + "\n");
  ASSERT_EQ(run.Run("--ads fill=0 --seed 11"), 0) << run.stderrText;
  EXPECT_EQ(FocusIn(run.Json("last.json")), "QuickPlay");  // the last stop in reading order
  EXPECT_EQ(run.Json("pressed.json")["scene"], "LevelSelection");
}

TEST(ArrowFocus, OnThePackScreenUpAndDownGoFromCardToCard) {
  Walk("packs", "", kHome + "tap-object PlayButton\nwait 240\n",
       {{"down", "Canvas/TopBar/BackButton"},
        {"down", "Canvas/beginner"},
        {"down", "Canvas/medium"},
        {"right", "Canvas/medium"},
        {"down", "Canvas/hard"},
        {"down", "Canvas/extra"},
        {"down", "Canvas/extra"},
        {"up", "Canvas/hard"}});
}

// Sixty levels passed: the grid opens scrolled to level 61, with level 51 in
// its top row; 62 and on are locked, no stops.
TEST(ArrowFocus, InTheLevelGridTheArrowsGoByRowsAndColumnsAndScrollTheGrid) {
  const std::string level = "Canvas/LevelBtnLoader/Panel/Scroll View/Viewport/Content/LevelButton#";
  Walk("grid", R"({"best_passed_beginner": 60})", kHome + "tap-object QuickPlay\nwait 60\n",
       {{"down", "Canvas/TopBar/BackButton"},
        {"down", level + "51"},
        {"left", level + "51"},
        {"right", level + "52"},
        {"right", level + "53"},
        {"right", level + "54"},
        {"right", level + "55"},
        {"right", level + "55"},
        {"down", level + "60"},
        {"left", level + "59"},
        {"down", level + "61"},  // the last open level, alone in its row
        {"down", level + "61"},
        {"up", level + "56"},
        {"up", level + "51"},
        {"up", level + "46"},  // scrolled up a row
        {"up", level + "41"},
        {"right", level + "42"},
        {"down", level + "47"}});
}

}  // namespace
