/*
 * Times frames of beginner level 1 without a window and prints the mean milliseconds per frame,
 * first for the board as it starts, then with its tiles at their solved angles. The optional
 * arguments are, in order, the scale, a path for a picture of the last frame and the frame count
 * of the first stretch.
 */
#include <chrono>
#include <cstdio>
#include "game/screens/Registration.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/headless/HeadlessBackend.h"
#include "game/board/Party.h"
#include "game/board/Pipe.h"
#include "game/levels/Intent.h"
#include "game/rules/TileRules.h"
int main(int argc, char** argv) {
  float scale = argc > 1 ? std::stof(argv[1]) : 1.f;
  HeadlessBackend backend(scale);
  Engine engine(backend);
  Log::SetQuiet(true);
  Assets::SetRoot(AQ_ASSETS_DIR);
  Prefs::Current().OpenInMemory();
  RegisterScreens(engine.Scenes());
  RegisterTemplates(engine.Templates());
  Intent::world = MakeWorldByKey("beginner");
  Intent::level_id = 1;
  engine.LoadScene("Game");
  // Run before every frame is drawn and before the clock starts, so the level's opening stays out
  // of the figures.
  for (int i = 0; i < 260; ++i) engine.RunFrame();
  engine.SetRenderEveryFrame(true);
  auto t = [&](const char* what, int n) {
    auto a = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) engine.RunFrame();
    auto b = std::chrono::steady_clock::now();
    std::printf("%s: %.3f ms/frame\n", what, std::chrono::duration<double, std::milli>(b - a).count() / n);
  };
  t("spray", argc > 3 ? std::stoi(argv[3]) : 120);
  const Level& level = *Intent::GetLevel();
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 6; ++c)
      if (Pipe* p = Pipe::GetByDiscreteCoordinate(c, r))
        p->angle = TileRules::SolvedAngle(level.grid[r][c], (r == 7 && c == level.start) || (r == 0 && c == level.end));
  // The angles were written straight into the pipes, so the water is worked out again before
  // timing.
  engine.FindObjectOfType<Party>()->UpdateWater();
  t("fireworks", 60);
  if (argc > 2) backend.SaveFrame(argv[2]);
}
