// Fullscreen as the player leaves it is how the game opens next time: the
// toggle is kept in prefs.json as "fullscreen" (0 or 1). Headless there is no
// window, but the run keeps the state a window would have, and dumps it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/RunGame.h"

namespace {

// The run's "fullscreen" at the start and after each of `toggles` key
// presses, F11 and Alt+Enter in turn.
std::vector<bool> FullscreenAfter(GameRun& run, int toggles) {
  std::string script = "wait 1\ndump " + run.Path("d0.json") + "\n";
  for (int i = 1; i <= toggles; ++i)
    script += std::string(i % 2 ? "key f11" : "key alt+enter") + "\nwait 1\ndump " +
              run.Path("d" + std::to_string(i) + ".json") + "\n";
  run.WriteScript(script);
  EXPECT_EQ(run.Run("--scene Home"), 0) << run.stderrText;
  std::vector<bool> seen;
  for (int i = 0; i <= toggles; ++i) seen.push_back(run.Json("d" + std::to_string(i) + ".json")["fullscreen"]);
  return seen;
}

TEST(Fullscreen, TheToggleIsRememberedForTheNextStart) {
  GameRun run("fullscreen");
  EXPECT_EQ(FullscreenAfter(run, 1), (std::vector<bool>{false, true}));
  EXPECT_EQ(run.Json("data/prefs.json")["fullscreen"], 1);
  EXPECT_TRUE(run.Logged("window: full screen on"));

  EXPECT_EQ(FullscreenAfter(run, 2), (std::vector<bool>{true, false, true}));
  EXPECT_EQ(run.Json("data/prefs.json")["fullscreen"], 1);
  EXPECT_EQ(FullscreenAfter(run, 1), (std::vector<bool>{true, false}));
  EXPECT_EQ(run.Json("data/prefs.json")["fullscreen"], 0);
  EXPECT_EQ(FullscreenAfter(run, 0), (std::vector<bool>{false}));
}

}  // namespace
