// The top bar's moves beside undo in the real game, headless at the scale of a
// 900 x 1400 window: one tile tapped again and again, up to four digits and
// past them, the count read from scene dumps.
#include <gtest/gtest.h>

#include <string>

#include "support/DumpLookup.h"
#include "support/RunGame.h"

namespace {

float Left(const nlohmann::json& o) { return o["rect"][0].get<float>(); }
float Right(const nlohmann::json& o) { return Left(o) + o["rect"][2].get<float>(); }

TEST(TopBarFit, TheMovesEndBeforeUndoAtFourDigitsAndPastThem) {
  // Extra's last level: the widest level number over the count. The tile at
  // [5,5] lies off its path, so no tap ever passes the level.
  GameRun run("topbar-fit");
  const struct {
    int taps;
    const char* shown;
  } counts[] = {{1000, "Moves 1000"}, {10001, "Moves 9999+"}};
  std::string script = "wait 80\n";
  int tapped = 0;
  for (const auto& c : counts) {
    for (; tapped < c.taps; ++tapped) script += "tap-object Board/Pipe dx=5 dy=5\n";
    script += "dump " + run.Path(std::to_string(c.taps) + ".json") + "\n";
  }
  run.WriteScript(script);
  ASSERT_EQ(run.Run("--scene Game --pack extra --level 1100 --seed 3 --ads fill=0 --scale 1.09375"), 0)
      << run.stderrText;
  for (const auto& c : counts) {
    const nlohmann::json dump = run.Json(std::to_string(c.taps) + ".json");
    const nlohmann::json& moves = At(dump, "Canvas/TopBar/Moves");
    EXPECT_EQ(moves["text"], std::string(c.shown));
    EXPECT_LE(Right(moves), Left(At(dump, "Canvas/TopBar/UndoButton/Face")) - 6) << c.shown;
  }
}

}  // namespace
