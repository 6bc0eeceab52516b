// Every screen within every player's reach, read from the real game's dumps
// each control's touch target is at least a fingertip
// (96 x 96 canvas units) and lies on the screen, and where two targets
// overlap, the overlap lies on one of the two's own picture (which keeps the
// presses there), never between two pictures where neither is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "game/levels/World.h"
#include "support/LevelSolver.h"
#include "support/RunGame.h"

namespace {

struct Screen {
  const char* name;
  std::string args;
  std::string script;  // before the dump
};

RectF RectOf(const nlohmann::json& r) {
  return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
}

std::vector<Screen> Screens() {
  WorldBeginner pack;
  const Level& level = *pack.Get(1);
  GameRun look("reach-look");
  look.WriteScript("wait 100\ndump " + look.Path("start.json") + "\n");
  std::string solve;
  if (look.Run("--scene Game --pack beginner --level 1 --seed 11") == 0)
    solve = LevelSolver::SolveScript(level, LevelSolver::ReadBoard(look.Json("start.json")));
  return {
      {"loading", "", "wait 30\n"},
      {"home", "--scene Home", "wait 240\n"},
      {"packs", "--scene WorldSelection", "wait 120\n"},
      {"levels", "--scene LevelSelection --pack beginner", "wait 120\n"},
      {"board", "--scene Game --pack beginner --level 1 --seed 11", "wait 240\n"},
      {"panel", "--scene Game --pack beginner --level 1 --seed 11", "wait 100\n" + solve + "wait 400\n"},
  };
}

// Each screen played once, its dump kept for the tests below.
struct Shown {
  std::string name;
  nlohmann::json dump;
  std::unique_ptr<GameRun> run;
};

class Reach : public ::testing::Test {
 protected:
  static std::vector<Shown>* shown;
  static void SetUpTestSuite() {
    shown = new std::vector<Shown>;
    for (const Screen& s : Screens()) {
      auto run = std::make_unique<GameRun>(std::string("reach-") + s.name);
      // Some progress, so the level grid shows passed, open and locked levels.
      std::ofstream(run->Path("data/prefs.json")) << R"({"best_level_passed": 3, "best_passed_beginner": 3})";
      run->WriteScript(s.script + "dump " + run->Path("dump.json") + "\n");
      const int code = run->Run(s.args + " --ads fill=0");
      ASSERT_EQ(code, 0) << s.name << ": " << run->stderrText;
      shown->push_back({s.name, run->Json("dump.json"), std::move(run)});
    }
  }
  static void TearDownTestSuite() {
    delete shown;
    shown = nullptr;
  }
};
std::vector<Shown>* Reach::shown = nullptr;

TEST_F(Reach, EveryControlIsAFingertipWideOnTheScreenAndNoTwoTargetsOverlap) {
  int controls = 0;
  for (const Shown& s : *shown) {
    SCOPED_TRACE(s.name);
    struct Control {
      std::string path;
      RectF target, drawn;
    };
    std::vector<Control> targets;
    for (auto& o : s.dump["objects"]) {
      if (!o["active"].get<bool>() || !o.contains("target")) continue;
      const std::string path = o["path"];
      const RectF t = RectOf(o["target"]);
      EXPECT_GE(t.w, 96 - 1e-3) << path;
      EXPECT_GE(t.h, 96 - 1e-3) << path;
      EXPECT_TRUE(t.x >= -1e-3 && t.y >= -1e-3 && t.x + t.w <= 720 + 1e-3 && t.y + t.h <= 1280 + 1e-3) << path;
      targets.push_back({path, t, o.contains("rect") ? RectOf(o["rect"]) : t});
    }
    for (size_t i = 0; i < targets.size(); ++i)
      for (size_t j = i + 1; j < targets.size(); ++j) {
        const Control &a = targets[i], &b = targets[j];
        const RectF overlap = a.target.Intersect(b.target);
        auto within = [&](const RectF& r) {
          return overlap.w < 1 || overlap.h < 1 ||
                 r.Intersect(overlap).w * r.Intersect(overlap).h >= overlap.w * overlap.h - 1;
        };
        EXPECT_TRUE(within(a.drawn) || within(b.drawn)) << a.path << " and " << b.path;
      }
    controls += static_cast<int>(targets.size());
  }
  EXPECT_GT(controls, 60);  // the level grid alone shows 35 and more
}

}  // namespace
