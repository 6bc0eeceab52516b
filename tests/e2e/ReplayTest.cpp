// Replay on the level-complete panel, played in the real game, headless, with
// the simulated network filling every request: beginner 3 is solved, the
// panel's ReplayButton starts it again, freshly scrambled and with no ad, and
// a second run of the same seed and script meets the same replayed board, solves
// it and continues, which asks for the interstitial the replay did not.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "game/levels/World.h"
#include "support/DumpLookup.h"
#include "support/LevelSolver.h"
#include "support/RunGame.h"

namespace {

using namespace LevelSolver;

const std::string kArgs = "--ads fill=1 --seed 5";
// From the launch to beginner 3 through the screens, so the ad manager is up
// (the first play after the launch-time ad is skipped; an odd level opens
// with no interstitial).
const std::string kToLevelThree =
    "wait 1200\n"
    "tap-object PlayButton\nwait 60\n"
    "key back\nwait 60\n"
    "tap-object PlayButton\nwait 240\n"
    "tap-object beginner\nwait 90\n"
    "tap-object LevelButton/Text text=3\nwait 240\n";
constexpr int kTabs = 6;

void SeedProgress(const GameRun& run) {
  std::ofstream(run.Path("data/prefs.json")) << R"({"best_passed_beginner": 5})";
}

std::string FocusIn(const nlohmann::json& dump) {
  for (auto& o : dump["objects"])
    if (o["name"] == "FocusFrame" && o["shown"].get<bool>() && o.contains("focus")) return o["focus"];
  return "";
}

// How often `pattern` is logged after the first pass (the way to the level
// has ads of its own).
int CountAfterThePass(const std::string& log, const std::string& pattern) {
  const size_t pass = log.find("Level Completed: ");
  if (pass == std::string::npos) return -1;
  const std::string after = log.substr(pass);
  std::regex re(pattern);
  return static_cast<int>(std::distance(std::sregex_iterator(after.begin(), after.end(), re), std::sregex_iterator()));
}

std::vector<std::string> LevelEvents(const GameRun& run) {
  std::vector<std::string> out;
  std::ifstream in(run.Path("data/analytics.jsonl"));
  for (std::string line; std::getline(in, line);) {
    const std::string text = nlohmann::json::parse(line)["params"][0]["value"];
    if (text.rfind("Level", 0) == 0) out.push_back(text);
  }
  return out;
}

TEST(Replay, ThePanelsReplayStartsTheLevelAgainScrambledAfreshWithNoAdAndTheSameSeedReplaysAlike) {
  WorldBeginner pack;
  const Level& level = *pack.Get(3);

  GameRun look("replay-look");
  SeedProgress(look);
  look.WriteScript(kToLevelThree + "dump " + look.Path("start.json") + "\n");
  ASSERT_EQ(look.Run(kArgs), 0) << look.stderrText;
  const Board start = ReadBoard(look.Json("start.json"));

  // Solved, looked at, Tab walked over the panel, then replayed; the same
  // script in each run, so the seed's draws come alike.
  const auto solveAndReplay = [&](const GameRun& r) {
    std::string s = kToLevelThree + SolveScript(level, start) + "wait 200\ndump " + r.Path("panel.json") + "\n";
    for (int i = 1; i <= kTabs; ++i) s += "key tab\ndump " + r.Path("tab" + std::to_string(i) + ".json") + "\n";
    return s + "click-object ReplayButton\nwait 240\ndump " + r.Path("replayed.json") + "\n";
  };
  GameRun run("replay");
  SeedProgress(run);
  run.WriteScript(solveAndReplay(run));
  ASSERT_EQ(run.Run(kArgs), 0) << run.stderrText;

  const nlohmann::json panel = run.Json("panel.json");
  const nlohmann::json& replayButton = ActiveAt(panel, "Canvas/GameOverPanel/ReplayButton");
  const nlohmann::json& continueButton = ActiveAt(panel, "Canvas/GameOverPanel/ContinueButton");
  const auto& r = replayButton["rect"];
  const auto& c = continueButton["rect"];
  EXPECT_FLOAT_EQ(r[1].get<float>() + r[3].get<float>() / 2, c[1].get<float>() + c[3].get<float>() / 2) << "one row";
  EXPECT_LT(r[0].get<float>() + r[2].get<float>(), c[0].get<float>()) << "replay at the left of continue";
  EXPECT_GE(replayButton["target"][2].get<float>(), 96.f);
  EXPECT_GE(replayButton["target"][3].get<float>(), 96.f);

  std::vector<std::string> stops;
  for (int i = 1; i <= kTabs; ++i) stops.push_back(FocusIn(run.Json("tab" + std::to_string(i) + ".json")));
  const auto at = std::find(stops.begin(), stops.end(), "Canvas/GameOverPanel/ReplayButton");
  ASSERT_NE(at, stops.end()) << "Tab never reaches ReplayButton";
  ASSERT_NE(at + 1, stops.end());
  EXPECT_EQ(*(at + 1), "Canvas/GameOverPanel/ContinueButton") << "the next Tab stop";

  const nlohmann::json replayed = run.Json("replayed.json");
  EXPECT_EQ(replayed["scene"], "Game");
  EXPECT_EQ(Named(replayed, "LevelText")["text"], "3");
  EXPECT_EQ(Named(replayed, "Moves")["text"], "Moves 0");
  EXPECT_EQ(Named(replayed, "Party")["over"], false);
  const Board again = ReadBoard(replayed);
  EXPECT_EQ(again.angles.size(), start.angles.size()) << "the same level's tiles";
  EXPECT_NE(again.angles, start.angles) << "scrambled afresh";
  EXPECT_EQ(CountAfterThePass(run.log, "ads: show interstitial"), 0) << run.log;
  EXPECT_EQ(LevelEvents(run), (std::vector<std::string>{"Level Opened: 3", "Level Completed: 3"}));

  // The same seed and script replay the same board; solved and continued,
  // the level asks for its interstitial at continue as ever.
  GameRun second("replay-second");
  SeedProgress(second);
  second.WriteScript(solveAndReplay(second) + SolveScript(level, again) +
                     "wait 200\ntap-object ContinueButton\nwait 60\n");
  ASSERT_EQ(second.Run(kArgs), 0) << second.stderrText;
  EXPECT_EQ(ReadBoard(second.Json("replayed.json")).angles, again.angles);
  EXPECT_EQ(LevelEvents(second),
            (std::vector<std::string>{"Level Opened: 3", "Level Completed: 3", "Level Completed: 3"}));
  EXPECT_EQ(CountAfterThePass(second.log, "ads: show interstitial"), 1) << second.log;
}

}  // namespace
