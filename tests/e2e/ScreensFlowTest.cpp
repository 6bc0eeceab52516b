// A player walking through the screens of the real game, headless: from the
// launch to the next level, across restarts with the same data directory, the
// back map from every screen, locked levels, the rate prompt, the end of a
// pack, and presses that come at awkward moments. The ad network fills
// nothing here, so no ad comes between the player and the screens.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "game/levels/World.h"
#include "support/LevelSolver.h"
#include "support/RunGame.h"

namespace {

const std::string kNoAds = "--ads fill=0 ";

// Home is up at frame 1113 and settled a second later.
const std::string kToHome = "wait 1180\n";
const std::string kPlay = "tap-object PlayButton\nwait 90\n";
const std::string kBeginner = "tap-object beginner\nwait 90\n";  // its card, wherever the cards stand
std::string TapLevel(int level) { return "tap-object LevelButton/Text text=" + std::to_string(level) + "\n"; }
const std::string kLevelOne = TapLevel(1) + "wait 100\n";
const std::string kLevelThree = TapLevel(3) + "wait 100\n";
const std::string kMenuBack = "tap-object TopBar/BackButton\nwait 90\n";
const std::string kGameBack = "tap-object TopBar/BackButton\nwait 90\n";
const std::string kContinue = "tap-object ContinueButton\n";

std::vector<std::string> Scenes(const std::string& log) {
  std::vector<std::string> out;
  std::regex re(R"(scene: (\w+))");
  for (std::sregex_iterator it(log.begin(), log.end(), re), end; it != end; ++it) out.push_back((*it)[1]);
  return out;
}

int Count(const std::string& log, const std::string& text) {
  int n = 0;
  for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
  return n;
}

// The dumped object at `path` (the end of its path).
nlohmann::json Object(const nlohmann::json& dump, const std::string& path) {
  for (auto& o : dump["objects"]) {
    std::string p = o["path"].get<std::string>();
    if (p.size() >= path.size() && p.compare(p.size() - path.size(), path.size(), path) == 0) return o;
  }
  return {};
}

// The script `prefix` followed by the taps that solve `level` of `pack` as
// the board stands at the end of `prefix` (found by a first run that looks).
std::string Solving(const std::string& name, const std::string& args, const std::string& prefix,
                    const std::string& pack, int level, const std::string& prefs = "") {
  GameRun look(name + "-look");
  if (!prefs.empty()) std::ofstream(look.Path("data/prefs.json")) << prefs;
  look.WriteScript(prefix + "dump " + look.Path("board.json") + "\n");
  EXPECT_EQ(look.Run(args), 0) << look.stderrText;
  auto world = MakeWorldByKey(pack);
  return prefix + LevelSolver::SolveScript(*world->Get(level), LevelSolver::ReadBoard(look.Json("board.json"))) +
         "wait 150\n";
}

std::vector<std::string> AnalyticsTexts(const GameRun& run) {
  std::vector<std::string> out;
  std::ifstream in(run.Path("data/analytics.jsonl"));
  for (std::string line; std::getline(in, line);) {
    auto e = nlohmann::json::parse(line);
    out.push_back(e["params"][0]["value"].get<std::string>() + "|" + e["params"][1]["value"].get<std::string>());
  }
  return out;
}

TEST(ScreensFlow, FromTheLaunchThroughTheFirstLevelIntoTheSecondAndBackAfterARestart) {
  const std::string toLevel = kToHome + kPlay + kBeginner + kLevelOne;
  const std::string solved = Solving("flow", kNoAds, toLevel, "beginner", 1);

  GameRun run("flow");
  run.WriteScript(solved + kContinue + "wait 100\ndump " + run.Path("next.json") + "\n");
  ASSERT_EQ(run.Run(kNoAds), 0) << run.stderrText;
  EXPECT_EQ(Scenes(run.log),
            (std::vector<std::string>{"LoadingScene", "Home", "WorldSelection", "LevelSelection", "Game", "Game"}));
  EXPECT_TRUE(run.Logged("[frame 1113] scene: Home")) << run.log;
  EXPECT_TRUE(run.Logged("party: level 1 passed"));
  EXPECT_EQ(Object(run.Json("next.json"), "LevelText")["text"], "2");
  EXPECT_EQ(run.Json("data/prefs.json")["best_passed_beginner"], 1);
  EXPECT_EQ(AnalyticsTexts(run), (std::vector<std::string>{"Level Opened: 1| Scene: LevelSelection",
                                                           "Level Completed: 1| Scene: Game"}));

  // A new launch with the same data directory: level 1 passed, 2 open, 3 locked.
  run.WriteScript(kToHome + kPlay + "dump " + run.Path("packs.json") + "\n" + kBeginner + "dump " +
                  run.Path("levels.json") + "\n");
  ASSERT_EQ(run.Run(kNoAds), 0) << run.stderrText;
  EXPECT_EQ(Object(run.Json("packs.json"), "beginner/Count")["text"], "1/800");
  const nlohmann::json levels = run.Json("levels.json");
  EXPECT_EQ(Object(levels, "TopBar/Progress")["text"], "1 of 800 passed");
  const std::string grid = "Viewport/Content/";
  EXPECT_TRUE(Object(levels, grid + "LevelButton")["interactable"].get<bool>());
  int open = 0;
  for (auto& o : levels["objects"])
    if (o["name"] == "LevelButton") open += o["interactable"].get<bool>();
  EXPECT_EQ(open, 2);
}

TEST(ScreensFlow, TheBackKeyAndTheBackButtonsWalkBackToHomeAndQuit) {
  const struct {
    const char* name;
    std::string menuBack, gameBack;
  } ways[] = {{"keys", "key back\nwait 90\n", "key back\nwait 90\n"}, {"buttons", kMenuBack, kGameBack}};
  for (auto& way : ways) {
    GameRun run(std::string("back-") + way.name);
    run.WriteScript(kToHome + kPlay + kBeginner + kLevelOne + way.gameBack + way.menuBack + way.menuBack +
                    way.menuBack + "wait 600\n");
    ASSERT_EQ(run.Run(kNoAds), 0) << way.name << ": " << run.stderrText;
    EXPECT_EQ(Scenes(run.log), (std::vector<std::string>{"LoadingScene", "Home", "WorldSelection", "LevelSelection",
                                                         "Game", "LevelSelection", "WorldSelection", "Home"}))
        << way.name;
    EXPECT_TRUE(run.Logged("back on the home screen: quitting")) << way.name;
    std::smatch quitAt;
    ASSERT_TRUE(std::regex_search(run.log, quitAt, std::regex(R"(\[frame (\d+)\] quit)")));
    EXPECT_LT(std::stoi(quitAt[1]), 1180 + 90 * 3 + 100 + 90 * 4 + 5) << "quit at once, not at the script's end";
    EXPECT_TRUE(run.Json("data/prefs.json").is_object());
  }
}

TEST(ScreensFlow, LockedLevelsDontOpenAndTapsAndBacksAtAwkwardMomentsKeepTheFlow) {
  GameRun run("awkward");
  std::string script = kToHome + kPlay + kBeginner;
  script += kLevelThree + TapLevel(2) + "wait 60\n";  // locked 3 and 2: nothing happens
  script += "dump " + run.Path("still.json") + "\n";
  script += TapLevel(1) + TapLevel(1) + TapLevel(2) + "wait 100\n";  // level 1, then taps on the leaving grid
  for (int i = 0; i < 10; ++i) script += "key back\n";           // back, over and over
  script += "wait 100\n" + TapLevel(23) + "wait 90\n";             // on the grid: a locked level
  script += "dump " + run.Path("after.json") + "\n";
  run.WriteScript(script);
  ASSERT_EQ(run.Run(kNoAds), 0) << run.stderrText;
  EXPECT_EQ(run.Json("still.json")["scene"], "LevelSelection");
  EXPECT_EQ(Scenes(run.log), (std::vector<std::string>{"LoadingScene", "Home", "WorldSelection", "LevelSelection",
                                                       "Game", "LevelSelection"}));
  EXPECT_EQ(Count(run.log, "Level Opened: "), 1);
  EXPECT_TRUE(run.Logged("Level Opened: 1\""));
  EXPECT_EQ(run.Json("after.json")["scene"], "LevelSelection");
}

TEST(ScreensFlow, TheRatePromptComesOnceInTheLifeOfTheDataDirectory) {
  const std::string args = kNoAds + "--scene Game --pack beginner --level 5 ";
  const std::string solved = Solving("rate", args, "wait 70\n", "beginner", 5);
  GameRun run("rate");
  run.WriteScript(solved + "dump " + run.Path("asked.json") + "\n");
  ASSERT_EQ(run.Run(args), 0) << run.stderrText;
  EXPECT_EQ(Count(run.log, "rate prompt shown"), 1);
  EXPECT_FALSE(Object(run.Json("asked.json"), "YesNoDialog/Yes").is_null());
  EXPECT_EQ(run.Json("data/prefs.json")["HasBeenAskedToRate"], 1);
  // The app closed with the dialog open; the same level again, and another pack's fifth.
  ASSERT_EQ(run.Run(args), 0) << run.stderrText;
  EXPECT_TRUE(run.Logged("party: level 5 passed"));
  EXPECT_EQ(Count(run.log, "rate prompt shown"), 0);
  const std::string other = kNoAds + "--scene Game --pack hard --level 5 ";
  run.WriteScript(Solving("rate-hard", other, "wait 70\n", "hard", 5));
  ASSERT_EQ(run.Run(other), 0) << run.stderrText;
  EXPECT_TRUE(run.Logged("party: level 5 passed"));
  EXPECT_EQ(Count(run.log, "rate prompt shown"), 0);
}

TEST(ScreensFlow, ContinueAfterAPacksLastLevelLeadsToThePacks) {
  const int last = WorldMedium().Count();
  const std::string args = kNoAds + "--scene Game --pack medium --level " + std::to_string(last) + " ";
  const std::string prefs = "{\"best_passed_medium\": " + std::to_string(last - 1) + "}";
  const std::string solved = Solving("last", args, "wait 70\n", "medium", last, prefs);
  GameRun run("last");
  std::ofstream(run.Path("data/prefs.json")) << prefs;
  run.WriteScript(solved + kContinue + "wait 100\ndump " + run.Path("packs.json") + "\n");
  ASSERT_EQ(run.Run(args), 0) << run.stderrText;
  EXPECT_EQ(Scenes(run.log), (std::vector<std::string>{"Game", "WorldSelection"}));
  const std::string all = std::to_string(last);
  EXPECT_EQ(Object(run.Json("packs.json"), "medium/Count")["text"], all + "/" + all);
}

}  // namespace
