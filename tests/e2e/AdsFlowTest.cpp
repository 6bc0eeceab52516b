// A player who launches the game, presses play twice (the first press comes
// right after the launch-time app-open ad and is skipped), picks the beginner
// pack, opens level 2, solves it, continues to level 3 and goes back: the
// four points of the flow that ask for an interstitial. Played with the
// simulated network filling every request, filling none, and filling slowly.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>

#include "game/levels/World.h"
#include "support/LevelSolver.h"
#include "support/RunGame.h"

namespace {

// Progress from an earlier session, so level 2 is open; `more` adds keys.
void SeedProgress(const GameRun& run, const std::string& more = "") {
  std::ofstream(run.Path("data/prefs.json")) << R"({"best_passed_beginner": 5)" << more << "}";
}

// The game's assets with ads.json's gap between full-screen ads set to
// `seconds`, or left out; returns the option that runs with them.
std::string AssetsWithGap(const GameRun& run, std::optional<double> seconds) {
  namespace fs = std::filesystem;
  const fs::path assets = run.dir / "assets";
  fs::copy(AQ_ASSETS_DIR, assets, fs::copy_options::recursive);
  const fs::path file = assets / "config" / "ads.json";
  nlohmann::json ads = nlohmann::json::parse(std::ifstream(file));
  ads.erase("minFullScreenGapSeconds");
  if (seconds) ads["minFullScreenGapSeconds"] = *seconds;
  std::ofstream(file) << ads.dump(2);
  return "--assets " + assets.string();
}

// The flow of the four points, with no gap between full-screen ads.
std::string NoGap(const GameRun& run) { return " " + AssetsWithGap(run, std::nullopt); }

// Home comes at frame 604 after a launch-time ad, at 1113 without one.
const std::string kToLevelTwo =
    "wait 1200\n"
    "tap-object PlayButton\nwait 60\n"                  // play (skipped after the app-open ad)
    "key back\nwait 60\n"                              // back to Home
    "tap-object PlayButton\nwait 240\n"                 // play
    "tap-object beginner\nwait 90\n"                    // the beginner pack
    "tap-object LevelButton/Text text=2\nwait 240\n";   // level 2

struct Played {
  std::unique_ptr<GameRun> run;
  std::vector<nlohmann::json> analytics;
};

// Looks at the board, solves it, then plays it all.
Played PlayThrough(const std::string& name, const std::string& ads, const std::string& prefs = "") {
  WorldBeginner pack;
  const Level& level = *pack.Get(2);
  const std::string args = "--ads " + ads;

  GameRun look(name + "-look");
  SeedProgress(look, prefs);
  look.WriteScript(kToLevelTwo + "dump " + look.Path("board.json") + "\n");
  EXPECT_EQ(look.Run(args + NoGap(look)), 0) << look.stderrText;
  const std::string solve = kToLevelTwo + LevelSolver::SolveScript(level, LevelSolver::ReadBoard(look.Json("board.json")));

  Played played{std::make_unique<GameRun>(name), {}};
  GameRun& run = *played.run;
  SeedProgress(run, prefs);
  run.WriteScript(solve + "wait 120\ntap-object ContinueButton\nwait 240\nkey back\nwait 240\n");
  EXPECT_EQ(run.Run(args + NoGap(run)), 0) << run.stderrText;
  std::ifstream in(run.Path("data/analytics.jsonl"));
  for (std::string line; std::getline(in, line);) played.analytics.push_back(nlohmann::json::parse(line));
  return played;
}

std::vector<std::string> Matches(const std::string& log, const std::string& pattern) {
  std::vector<std::string> out;
  std::regex re(pattern);
  for (std::sregex_iterator it(log.begin(), log.end(), re), end; it != end; ++it) out.push_back((*it)[1]);
  return out;
}

std::vector<std::string> Contents(const std::vector<nlohmann::json>& events) {
  std::vector<std::string> out;
  for (auto& e : events) out.push_back(e["params"][0]["value"].get<std::string>() + "|" + e["params"][1]["value"].get<std::string>());
  return out;
}

// Every full-screen ad closes before the next one shows.
void ExpectNoAdFollowsAnother(const std::string& log) {
  bool onScreen = false;
  std::regex re(R"(ads: (show|close|auto-close) (interstitial|rewarded|app-open))");
  for (std::sregex_iterator it(log.begin(), log.end(), re), end; it != end; ++it) {
    bool show = (*it)[1] == "show";
    EXPECT_NE(show, onScreen) << (*it)[0];
    onScreen = show;
  }
  EXPECT_FALSE(onScreen) << "an ad was still up at the end";
}

const std::vector<std::string> kScenes = {"LoadingScene", "Home",           "WorldSelection", "Home", "WorldSelection",
                                          "LevelSelection", "Game", "Game", "LevelSelection"};

// What the player's run does, in order: scene loads, ads shown and closed,
// analytics sent.
std::vector<std::string> Events(const std::string& log) {
  return Matches(log, R"((scene: \w+|ads: (?:show|close|auto-close) [\w-]+|ads: interstitial skipped|analytics: [^\n]*))");
}

void ExpectAnInterstitialAtEachOfTheFourPoints(const Played& p) {
  const std::string& log = p.run->log;
  EXPECT_EQ(Matches(log, R"(scene: (\w+))"), kScenes);
  EXPECT_TRUE(p.run->Logged("drain reached")) << log;
  EXPECT_EQ(Matches(log, R"(ads: show (app-open|interstitial))"),
            (std::vector<std::string>{"app-open", "interstitial", "interstitial", "interstitial", "interstitial"}));
  EXPECT_TRUE(p.run->Logged("ads: interstitial skipped after the app-open ad"));
  ExpectNoAdFollowsAnother(log);

  std::vector<std::string> contents = Contents(p.analytics);
  EXPECT_EQ(contents, (std::vector<std::string>{"Interstitial Ad Watched| Scene: WorldSelection",
                                                "Level Opened: 2| Scene: LevelSelection",
                                                "Interstitial Ad Watched| Scene: Game", "Level Completed: 2| Scene: Game",
                                                "Interstitial Ad Watched| Scene: Game",
                                                "Interstitial Ad Watched| Scene: LevelSelection"}));
  for (auto& e : p.analytics) {
    EXPECT_EQ(e["event"], "ad_impression");
    EXPECT_EQ(e["params"][0]["name"], "content");
    EXPECT_EQ(e["params"][1]["name"], "content");
    EXPECT_EQ(e["user_id"], "uber_user_510");
    EXPECT_EQ(e["user_properties"]["sign_up_method"], "Google");
  }
}

TEST(AdsFlow, WithEveryRequestFilledAnInterstitialShowsAtEachOfTheFourPoints) {
  ExpectAnInterstitialAtEachOfTheFourPoints(PlayThrough("ads-fill", "fill=1.0"));
}

// Fades in place of the slides change how the screens come and go, never
// what happens nor in which order.
TEST(AdsFlow, WithReducedMotionTheSameRunHasEveryEventInTheSameOrder) {
  const Played sliding = PlayThrough("ads-slides", "fill=1.0");
  const Played fading = PlayThrough("ads-fades", "fill=1.0", R"(, "reduced_motion": 1)");
  ExpectAnInterstitialAtEachOfTheFourPoints(fading);
  EXPECT_GT(Events(fading.run->log).size(), kScenes.size());
  EXPECT_EQ(Events(fading.run->log), Events(sliding.run->log));
}

TEST(AdsFlow, WithNothingFilledTheSameRunPlaysThroughWithoutAnAdAndEveryFailureOnlyLogged) {
  Played p = PlayThrough("ads-nofill", "fill=0.0");
  const std::string& log = p.run->log;
  EXPECT_EQ(Matches(log, R"(scene: (\w+))"), kScenes);
  EXPECT_FALSE(p.run->Logged("ads: show ")) << log;
  EXPECT_TRUE(p.run->Logged("HandleInterstitialAdFailedToLoad event received with message: Code: 3, Message: No fill"));
  EXPECT_TRUE(p.run->Logged("Failed to load the ad. (reason: No fill)"));
  EXPECT_TRUE(p.run->Logged("Banner FailedToLoad event received with message: Code: 3"));
  EXPECT_EQ(Contents(p.analytics), (std::vector<std::string>{"Level Opened: 2| Scene: LevelSelection",
                                                             "Level Completed: 2| Scene: Game"}));
}

TEST(AdsFlow, WithASlowNetworkTheRunPlaysThroughAndOnlyLoadedAdsShow) {
  Played p = PlayThrough("ads-slow", "fill=1.0,latency=4,latency_jitter=0.5");
  const std::string& log = p.run->log;
  EXPECT_EQ(Matches(log, R"(scene: (\w+))"), kScenes);
  ExpectNoAdFollowsAnother(log);
  const size_t shown = Matches(log, R"(ads: show (interstitial))").size();
  EXPECT_GE(shown, 1u);
  EXPECT_EQ(Matches(log, R"((Interstitial Ad Watched))").size(), shown);
}

TEST(AdsFlow, NoAppOpenAdWhileAnInterstitialIsUpButOneOnTheNextReturnToTheApp) {
  GameRun run("ads-resume");
  run.WriteScript(
      "wait 1200\ntap-object PlayButton\nwait 60\nkey back\nwait 60\n"
      "tap-object PlayButton\nwait 30\n"  // an interstitial is up
      "pause\nresume\nwait 240\n"
      "pause\nresume\nwait 240\n");
  ASSERT_EQ(run.Run("--ads fill=1.0" + NoGap(run)), 0) << run.stderrText;
  EXPECT_EQ(Matches(run.log, R"(ads: show (app-open|interstitial))"),
            (std::vector<std::string>{"app-open", "interstitial", "app-open"}));
  EXPECT_EQ(Matches(run.log, R"(ads: app state (\w+))"),
            (std::vector<std::string>{"Background", "Foreground", "Background", "Foreground"}));
  ExpectNoAdFollowsAnother(run.log);
}

// The frame of a log line ("[frame N] ...").
int FrameOf(const std::string& line) { return std::stoi(line.substr(line.find(' ') + 1)); }

// With a gap of 8 s: the interstitial of Continue shows; a rewarded ad the
// player asks for right after it shows too; the one of going back from the
// board a second later is skipped and logged; going back again once the gap
// has passed shows one. So with the app-open ad of a return to the app: none
// a second after that interstitial, one after the gap. No interstitial or
// app-open ad ever shows within 8 s of a full-screen ad's close.
TEST(AdsFlow, InterstitialsAndAppOpenAdsKeepTheGapOfAdsJsonAfterAnyFullScreenAd) {
  WorldBeginner pack;
  const Level& level = *pack.Get(2);
  const double gap = 8;
  GameRun look("ads-gap-look");
  SeedProgress(look);
  look.WriteScript(kToLevelTwo + "dump " + look.Path("board.json") + "\n");
  ASSERT_EQ(look.Run("--ads fill=1.0 " + AssetsWithGap(look, gap)), 0) << look.stderrText;

  GameRun run("ads-gap");
  SeedProgress(run);
  run.WriteScript(kToLevelTwo + LevelSolver::SolveScript(level, LevelSolver::ReadBoard(look.Json("board.json"))) +
                  "wait 600\ntap-object ContinueButton\nwait 240\n"  // an interstitial, closed at 3 s
                  "tap-object HintButton\nwait 240\n"                // a rewarded ad, closed at 3 s
                  "key back\nwait 120\n"                             // back within the gap: none
                  "tap-object LevelButton/Text text=3\nwait 600\n"   // an odd level asks for none
                  "key back\nwait 240\n"                             // back after the gap: one
                  "pause\nresume\nwait 480\n"                        // none a second after it
                  "pause\nresume\nwait 240\n");                      // one after the gap
  ASSERT_EQ(run.Run("--ads fill=1.0 " + AssetsWithGap(run, gap)), 0) << run.stderrText;
  const std::string& log = run.log;
  ASSERT_TRUE(run.Logged("drain reached")) << log;
  ExpectNoAdFollowsAnother(log);

  // From the Continue of the solved level on, in order.
  std::vector<std::string> events =
      Matches(log, R"(((?:scene: \w+|ads: (?:show|close|auto-close) [\w-]+|ads: [\w-]+ skipped[^\n]*)))");
  auto from = std::find(events.begin(), events.end(), "scene: Game");
  ASSERT_NE(from, events.end()) << log;
  std::vector<std::string> after(from + 1, events.end());
  ASSERT_EQ(after.size(), 14u) << log;
  EXPECT_EQ(after[0], "ads: show interstitial") << log;
  EXPECT_EQ(after[1], "scene: Game");
  EXPECT_EQ(after[2], "ads: auto-close interstitial");
  EXPECT_EQ(after[3], "ads: show rewarded");
  EXPECT_EQ(after[4], "ads: auto-close rewarded");
  EXPECT_EQ(after[5].rfind("ads: interstitial skipped on Game: ", 0), 0u) << after[5];
  EXPECT_EQ(std::vector<std::string>(after.begin() + 6, after.begin() + 11),
            (std::vector<std::string>{"scene: LevelSelection", "scene: Game", "ads: show interstitial",
                                      "scene: LevelSelection", "ads: auto-close interstitial"}));
  EXPECT_EQ(after[11].rfind("ads: app-open skipped on LevelSelection: ", 0), 0u) << after[11];
  EXPECT_EQ(after[12], "ads: show app-open");
  EXPECT_EQ(after[13], "ads: auto-close app-open");

  // Every interstitial and app-open ad at least the gap after the last close.
  std::optional<int> closed;
  std::regex line(R"(\[frame \d+\] ads: (show|close|auto-close) (interstitial|rewarded|app-open)[^\n]*)");
  for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it) {
    const int frame = FrameOf((*it)[0]);
    if ((*it)[1] != "show") {
      closed = frame;
    } else if ((*it)[2] != "rewarded" && closed) {
      EXPECT_GE(frame - *closed, gap * 60) << (*it)[0];
    }
  }

  // Each skip says how long was left (opening level 2 was one, 2.5 s after
  // the interstitial of play).
  const std::vector<std::string> left = Matches(log, R"(ads: [\w-]+ skipped on \w+: ([\d.]+) s left of the 8 s gap)");
  ASSERT_EQ(left.size(), 3u) << log;
  for (const std::string& seconds : left) {
    EXPECT_GT(std::stod(seconds), 0);
    EXPECT_LT(std::stod(seconds), gap);
  }
}

bool ListenerOn(const nlohmann::json& dump) {
  for (auto& o : dump["objects"])
    if (o.contains("audioListener")) return o["audioListener"].get<bool>();
  ADD_FAILURE() << "no camera in the dump";
  return false;
}

// Each app-open ad is a new object; the one after the first must be handled
// like the first (the old ad's address may be reused by the next).
TEST(AdsFlow, EveryReturnToTheAppShowsAFreshAppOpenAdThatClosesAndReloads) {
  GameRun run("ads-returns");
  std::string script = "wait 1200\n";  // the launch-time ad has come and gone: Home
  for (int cycle = 1; cycle <= 3; ++cycle)
    script += "pause\nresume\nwait 30\ndump " + run.Path("up" + std::to_string(cycle) + ".json") +
              "\nwait 300\ndump " + run.Path("closed" + std::to_string(cycle) + ".json") + "\n";
  run.WriteScript(script);
  ASSERT_EQ(run.Run("--ads fill=1.0" + NoGap(run)), 0) << run.stderrText;
  EXPECT_EQ(Matches(run.log, R"(ads: show (app-open))").size(), 4u) << run.log;
  EXPECT_EQ(Matches(run.log, R"((Displayed app open ad))").size(), 4u);
  EXPECT_EQ(Matches(run.log, R"((Closed app open ad))").size(), 4u);
  EXPECT_EQ(Matches(run.log, R"(ads: (load app-open))").size(), 5u);  // the first and one after each close
  EXPECT_FALSE(run.Logged("The ad has already been shown"));
  ExpectNoAdFollowsAnother(run.log);
  for (int cycle = 1; cycle <= 3; ++cycle) {
    EXPECT_FALSE(ListenerOn(run.Json("up" + std::to_string(cycle) + ".json"))) << "cycle " << cycle;
    EXPECT_TRUE(ListenerOn(run.Json("closed" + std::to_string(cycle) + ".json"))) << "cycle " << cycle;
  }
}

TEST(AdsFlow, AnAnalyticsFileThatCannotBeWrittenCostsOnlyALogLine) {
  GameRun run("ads-analytics");
  std::filesystem::create_directories(run.Path("data/analytics.jsonl"));  // a folder where the file should be
  run.WriteScript(
      "wait 1200\ntap-object PlayButton\nwait 60\nkey back\nwait 60\ntap-object PlayButton\nwait 240\n"
      "tap-object beginner\nwait 90\n");
  ASSERT_EQ(run.Run("--ads fill=1.0" + NoGap(run)), 0) << run.stderrText;
  EXPECT_TRUE(run.Logged("warning: analytics: cannot write")) << run.log;
  EXPECT_TRUE(run.Logged("analytics: ad_impression \"Interstitial Ad Watched\""));
  EXPECT_EQ(Matches(run.log, R"(scene: (\w+))").back(), "LevelSelection");
}

}  // namespace
