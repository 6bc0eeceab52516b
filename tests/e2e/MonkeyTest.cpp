// A seeded monkey on the real game, headless, from the launch: random taps,
// drags, back keys and trips to the background over every screen while the
// simulated ad network fills about half its requests. Now and then a launch
// walks to the next open level of a pack and solves it (so the level-complete
// panel, continue and the rate prompt come up), then the monkey goes on from
// there. The game runs in launches of a few hundred events on one data
// folder; after each: exit code 0, no sanitizer report, and no progress
// lowered. At the end every screen must have been seen.
//
// AQ_MONKEY_SEED (default 1) and AQ_MONKEY_EVENTS (default 5000) choose the
// run; a failure names both, and keeps the launch's script, log and stderr.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>

#include "game/levels/World.h"
#include "support/LevelSolver.h"
#include "support/Monkey.h"
#include "support/RunGame.h"

namespace fs = std::filesystem;

namespace {

uint64_t EnvNumber(const char* name, uint64_t fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::strtoull(v, nullptr, 10) : fallback;
}

const char* const kPacks[] = {"beginner", "medium", "hard", "extra"};
// Progress from earlier sessions: a few levels open in each pack, and hard's
// fifth next, so the rate prompt comes early.
const char* const kSeedPrefs = R"({"best_passed_beginner": 3, "best_passed_medium": 2, "best_passed_hard": 4})";
// Levels a solving launch picks stand in the grid's first rows, above the banner.
constexpr int kHighestTapped = 25;
constexpr int kEventsPerLaunch = 400;

// From the launch (an app-open ad or not) to a level, with time after each
// step for any interstitial to close by itself.
std::string ToLevel(const std::string& pack, int level) {
  return "wait 1200\ntap-object PlayButton\nwait 240\ntap-object " + pack +
         "\nwait 240\ntap-object LevelButton/Text text=" + std::to_string(level) + "\nwait 240\n";
}

const std::vector<std::string> kEverywhere = {"scene LoadingScene",   "scene Home",      "scene WorldSelection",
                                              "scene LevelSelection", "scene Game",      "level passed",
                                              "level-complete panel", "continue",        "rate prompt",
                                              "app-open ad",          "interstitial ad", "background"};

// What a launch's log shows it went through.
std::set<std::string> Seen(const std::string& log) {
  std::set<std::string> seen;
  std::regex scene(R"(scene: (\w+))");
  for (std::sregex_iterator it(log.begin(), log.end(), scene), end; it != end; ++it)
    seen.insert("scene " + (*it)[1].str());
  const std::pair<const char*, const char*> marks[] = {{"party: level ", "level passed"},
                                                       {"Level Completed: ", "level-complete panel"},
                                                       {"rate prompt shown", "rate prompt"},
                                                       {"ads: show app-open", "app-open ad"},
                                                       {"ads: show interstitial", "interstitial ad"},
                                                       {"ads: app state Background", "background"}};
  for (auto& [text, name] : marks)
    if (log.find(text) != std::string::npos) seen.insert(name);
  // Continue: the next scene after a pass is the next level (or, after a
  // pack's last, the packs); back would lead to the level grid.
  for (size_t at = log.find("passed\n"); at != std::string::npos; at = log.find("passed\n", at + 1)) {
    const size_t next = log.find("scene: ", at);
    if (next != std::string::npos &&
        (log.compare(next, 11, "scene: Game") == 0 || log.compare(next, 21, "scene: WorldSelection") == 0))
      seen.insert("continue");
  }
  return seen;
}

// The frame of the quit in a launch's log.
int QuitFrame(const std::string& log) {
  std::smatch m;
  return std::regex_search(log, m, std::regex(R"(\[frame (\d+)\] quit)")) ? std::stoi(m[1]) : -1;
}

class MonkeyRun : public ::testing::Test {
 protected:
  const uint64_t seed = EnvNumber("AQ_MONKEY_SEED", 1);
  const int events = static_cast<int>(EnvNumber("AQ_MONKEY_EVENTS", 5000));
  GameRun run{"monkey"};
  ::Monkey::Generator monkey{seed};
  std::map<std::string, int> best;  // the highest progress stored so far, by key
  std::set<std::string> seen;
  int eventsRun = 0, launches = 0, solved = 0;

  std::string Repeat() const {
    return "AQ_MONKEY_SEED=" + std::to_string(seed) + " AQ_MONKEY_EVENTS=" + std::to_string(events);
  }

  // Controls of every screen, from dumps of one walk through them.
  void Survey() {
    GameRun look("monkey-survey");
    std::ofstream(look.Path("data/prefs.json")) << kSeedPrefs;
    const std::string walk[] = {"wait 1200\n", "tap-object PlayButton\nwait 120\n", "tap-object beginner\nwait 120\n",
                                "tap-object LevelButton/Text text=1\nwait 120\n"};
    std::string script;
    for (size_t i = 0; i < std::size(walk); ++i)
      script += walk[i] + "dump " + look.Path(std::to_string(i) + ".json") + "\n";
    look.WriteScript(script);
    ASSERT_EQ(look.Run("--ads fill=0"), 0) << look.stderrText;
    for (size_t i = 0; i < std::size(walk); ++i)
      monkey.AddControls(::Monkey::ControlsIn(look.Json(std::to_string(i) + ".json")));
  }

  // A solving launch's way in and its solution, from a first launch that
  // looks at the board; empty when the walk did not reach the level.
  std::string SolvingPrefix(const std::string& args, const std::string& pack, int level) {
    GameRun look("monkey-look");
    fs::remove_all(look.Path("data"));
    fs::copy(run.Path("data"), look.Path("data"), fs::copy_options::recursive);
    const std::string prefix = ToLevel(pack, level);
    look.WriteScript(prefix + "dump " + look.Path("board.json") + "\n");
    if (look.Run(args) != 0) return "";
    const nlohmann::json board = look.Json("board.json");
    if (board["scene"] != "Game") return "";
    auto world = MakeWorldByKey(pack);
    std::string s = prefix + LevelSolver::SolveScript(*world->Get(level), LevelSolver::ReadBoard(board)) + "wait 150\n";
    const nlohmann::json prefs = run.Json("data/prefs.json");
    if (level == 5 && !prefs.contains("HasBeenAskedToRate"))
      s +=
          std::string("wait 30\ntap-object YesNoDialog/") + (monkey.Rand().Chance(0.5f) ? "Yes" : "No") + "\nwait 30\n";
    if (monkey.Rand().Chance(0.7f)) s += "tap-object ContinueButton\nwait 60\n";
    return s;
  }

  // Keeps what a failing launch leaves, and says how to get it again.
  std::string Keep(const std::string& why) {
    const fs::path keep = fs::temp_directory_path() / ("aq-monkey-failed-" + std::to_string(seed));
    fs::remove_all(keep);
    fs::create_directories(keep);
    for (const char* f : {"script.txt", "log.txt", "stderr.txt"})
      if (fs::exists(run.Path(f))) fs::copy_file(run.Path(f), keep / f);
    fs::copy(run.Path("data"), keep / "data", fs::copy_options::recursive);
    return why + " (launch " + std::to_string(launches) + ", after " + std::to_string(eventsRun) +
           " events; again with " + Repeat() + "; its script, log and data kept in " + keep.string() + ")";
  }

  void CheckProgress() {
    const std::string text = run.Read("data/prefs.json");
    nlohmann::json prefs = nlohmann::json::parse(text, nullptr, false);
    ASSERT_TRUE(prefs.is_object()) << Keep("prefs.json does not parse: " + text);
    for (auto& [key, value] : best) {
      ASSERT_TRUE(prefs.contains(key)) << Keep(key + " is gone");
      ASSERT_GE(prefs[key].get<int>(), value) << Keep(key + " went down");
    }
    for (auto& [key, value] : prefs.items())
      if (key.rfind("best_passed_", 0) == 0) best[key] = value.get<int>();
  }
};

TEST_F(MonkeyRun, RandomInputOverEveryScreenNeverCrashesNorLowersProgress) {
  std::cout << "monkey: seed " << seed << ", " << events << " events (" << Repeat() << ")\n";
  std::ofstream(run.Path("data/prefs.json")) << kSeedPrefs;
  CheckProgress();
  Survey();
  const auto started = std::chrono::steady_clock::now();

  while (eventsRun < events) {
    ++launches;
    const uint64_t launchSeed = monkey.Rand().Next() % 1000000;
    const std::string args =
        "--seed " + std::to_string(launchSeed) + " --ads fill=0.5,seed=" + std::to_string(launchSeed);

    // Every third launch solves the next open level of a pack first.
    std::string script;
    std::string solving;
    int level = 0;
    if (launches % 3 == 0) {
      solving = kPacks[(launches / 3) % std::size(kPacks)];
      const int passed = best["best_passed_" + solving];
      level = passed + 1;
      // Now and then a level passed before again: its pass must not lower the pack's progress.
      if (level > kHighestTapped || (passed > 0 && monkey.Rand().Chance(0.3f)))
        level = monkey.Rand().Between(1, std::min(passed, kHighestTapped));
      script = SolvingPrefix(args, solving, level);
      if (script.empty()) solving.clear();
    }
    if (solving.empty()) script = "wait " + std::to_string(monkey.Rand().Between(0, 1300)) + "\n";

    // The monkey's events, each with the frame it starts at.
    const int budget = std::min(kEventsPerLaunch, events - eventsRun);
    std::vector<int> startsAt;
    int frame = ::Monkey::FramesOf(script);
    for (int i = 0; i < budget; ++i) {
      startsAt.push_back(frame);
      const std::string e = monkey.Event() + "wait 1\n";
      frame += ::Monkey::FramesOf(e);
      script += e;
    }
    run.WriteScript(script);
    const int code = run.Run(args);

    ASSERT_EQ(code, 0) << Keep("exit code " + std::to_string(code) + ": " + run.stderrText);
    for (const char* report : {"ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer"})
      ASSERT_EQ(run.stderrText.find(report), std::string::npos) << Keep(run.stderrText);
    ASSERT_NO_FATAL_FAILURE(CheckProgress());
    if (!solving.empty()) {
      ASSERT_TRUE(run.Logged("party: level " + std::to_string(level) + " passed"))
          << Keep("the solving launch did not pass " + solving + " " + std::to_string(level));
      ++solved;
    }

    // A back key on the home screen quits early: count what ran.
    const int quitAt = QuitFrame(run.log);
    int ran = 0;
    for (int at : startsAt) ran += quitAt < 0 || at < quitAt;
    eventsRun += std::max(ran, 1);
    const std::set<std::string> now = Seen(run.log);
    seen.insert(now.begin(), now.end());
  }

  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << "monkey: " << eventsRun << " events in " << launches << " launches (" << solved << " levels solved), "
            << static_cast<int>(eventsRun / std::max(seconds, 1e-3)) << " events/s\n";
  for (const std::string& place : kEverywhere)
    EXPECT_TRUE(seen.count(place)) << "the monkey never saw: " << place << " (" << Repeat() << ")";
}

}  // namespace
