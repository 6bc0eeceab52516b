// The game killed at every step of its saves: a headless run passes three
// beginner levels in a row (three saves of progress); a preload library
// (tests/kill/killpoint.c) counts each call on the store's files and on the
// data folder (open, write, fsync, close, rename, lock, unlink, ...) and kills
// the game at the Nth, before it, after it, or half-way through a write. After
// each kill the store must still read, hold the last save that finished or
// the one under way (never less), and the next launch must start from it.
//
// AQ_KILL_SEED (default 7) chooses the boards; a failure names it and the
// step.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "game/levels/World.h"
#include "support/LevelSolver.h"
#include "support/RunGame.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFirstLevel = 2;
constexpr int kLevels = 3;
const std::string kStartPrefs = R"({"best_passed_beginner": 1})";

struct Call {
  int n;
  std::string kind, path;
};

struct Trace {
  std::vector<Call> calls;
  // The store's text after each rename onto it, by the number of that call.
  std::vector<std::pair<int, nlohmann::json>> states;
};

Trace ReadTrace(const std::string& file) {
  Trace t;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("state ", 0) == 0) {
      EXPECT_FALSE(t.calls.empty());
      t.states.emplace_back(t.calls.empty() ? 0 : t.calls.back().n, nlohmann::json::parse(line.substr(6)));
      continue;
    }
    std::istringstream words(line);
    Call c;
    words >> c.n >> c.kind >> c.path;
    t.calls.push_back(c);
  }
  return t;
}

int Best(const nlohmann::json& prefs) { return prefs.value("best_passed_beginner", 0); }

// How the kill lands on its call: before it, after it, or half-way through a
// write (one test each, so they run side by side).
class KillTest : public ::testing::TestWithParam<const char*> {
 protected:
  const std::string seed =
      std::getenv("AQ_KILL_SEED") && *std::getenv("AQ_KILL_SEED") ? std::getenv("AQ_KILL_SEED") : "7";
  std::string Args() const {
    return "--ads fill=0 --seed " + seed + " --scene Game --pack beginner --level " + std::to_string(kFirstLevel);
  }

  // Passes kLevels levels from kFirstLevel on, continuing after each; each
  // board is found by a run that looks at it first.
  std::string PlayScript() {
    WorldBeginner pack;
    std::string script = "wait 70\n";
    for (int i = 0; i < kLevels; ++i) {
      GameRun look("kill-look-" + std::to_string(i));
      std::ofstream(look.Path("data/prefs.json")) << kStartPrefs;
      look.WriteScript(script + "dump " + look.Path("board.json") + "\n");
      EXPECT_EQ(look.Run(Args()), 0) << look.stderrText;
      script += LevelSolver::SolveScript(*pack.Get(kFirstLevel + i), LevelSolver::ReadBoard(look.Json("board.json")));
      script += "wait 150\n";
      if (i + 1 < kLevels) script += "tap-object ContinueButton\nwait 100\n";
    }
    return script;
  }

  static std::string Preload(const GameRun& run, const std::string& more) {
    // A sanitizer build wants its runtime first; the preload goes before it.
    return "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=\"$ASAN_OPTIONS:verify_asan_link_order=0\" LD_PRELOAD=" +
           std::string(AQ_KILLPOINT_LIB) + " AQ_KILL_DIR=" + run.Path("data") + " " + more;
  }
};

TEST_P(KillTest, ASaveCutShortAtAnyStepKeepsTheLastFinishedProgressOrTheNext) {
  const std::string when = GetParam();
  std::cout << "kill: seed " << seed << " (AQ_KILL_SEED=" << seed << "), killed " << when << " a call\n";
  const std::string script = PlayScript();

  // The run untouched, traced: every watched call, and what each rename stored.
  GameRun ref("kill-ref-" + when);
  std::ofstream(ref.Path("data/prefs.json")) << kStartPrefs;
  ref.WriteScript(script);
  ASSERT_EQ(ref.Launch(Preload(ref, "AQ_KILL_TRACE=" + ref.Path("trace.txt")), "--headless", Args(), true), 0)
      << ref.stderrText;
  ASSERT_TRUE(ref.Logged("party: level " + std::to_string(kFirstLevel + kLevels - 1) + " passed")) << ref.log;
  const Trace trace = ReadTrace(ref.Path("trace.txt"));
  ASSERT_GE(trace.states.size(), static_cast<size_t>(kLevels)) << "a save a pass";
  ASSERT_EQ(Best(trace.states.back().second), kFirstLevel + kLevels - 1);
  ASSERT_EQ(Best(ref.Json("data/prefs.json")), kFirstLevel + kLevels - 1);

  int cases = 0;
  for (const Call& call : trace.calls) {
    if (when == "half" && call.kind != "write") continue;
    {
      const std::string how = (call.n + cases) % 2 ? "exit" : "signal";
      const std::string what = "call " + std::to_string(call.n) + " (" + call.kind + " " +
                               fs::path(call.path).filename().string() + "), killed " + when + " by " + how +
                               "; AQ_KILL_SEED=" + seed;
      SCOPED_TRACE(what);
      ++cases;

      GameRun run("kill-" + when + "-" + std::to_string(cases));
      std::ofstream(run.Path("data/prefs.json")) << kStartPrefs;
      run.WriteScript(script);
      const int code = run.Launch(
          Preload(run, "AQ_KILL_AT=" + std::to_string(call.n) + " AQ_KILL_WHEN=" + when + " AQ_KILL_HOW=" + how),
          "--headless", Args(), true);
      ASSERT_TRUE(code == 137 || code == -1) << "not killed: exit code " << code << "\n" << run.stderrText;

      // The last save whose rename had finished, and the one after it.
      nlohmann::json last = nlohmann::json::parse(kStartPrefs), next = last;
      bool hasNext = false;
      for (const auto& [at, state] : trace.states) {
        if (at < call.n || (at == call.n && when != "before")) {
          last = state;
        } else {
          next = state;
          hasNext = true;
          break;
        }
      }
      const nlohmann::json stored = nlohmann::json::parse(run.Read("data/prefs.json"), nullptr, false);
      ASSERT_TRUE(stored.is_object()) << "prefs.json does not read: " << run.Read("data/prefs.json");
      EXPECT_TRUE(stored == last || (hasNext && stored == next))
          << "stored " << stored.dump() << ", last finished " << last.dump() << ", next " << next.dump();
      EXPECT_GE(Best(stored), Best(last));

      // The next launch starts from it and keeps it.
      run.WriteScript("wait 30\n");
      ASSERT_EQ(run.Run(Args()), 0) << run.stderrText;
      EXPECT_FALSE(run.Logged("corrupt")) << run.log;
      EXPECT_FALSE(run.Logged("cannot read")) << run.log;
      EXPECT_GE(Best(run.Json("data/prefs.json")), Best(last));
      if (HasFatalFailure()) return;
    }
  }
  std::cout << "kill: " << trace.calls.size() << " watched calls, " << cases << " kills\n";
  EXPECT_GE(cases, when == "half" ? kLevels : static_cast<int>(trace.calls.size()));
}

INSTANTIATE_TEST_SUITE_P(Steps, KillTest, ::testing::Values("before", "after", "half"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

}  // namespace
