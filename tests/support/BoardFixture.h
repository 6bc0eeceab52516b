#pragma once
// A game screen built around a level given as a grid literal, top row first
// (one digit a cell, '0' or '.' empty), with every tile's angle under the
// test's control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/ParticleEmitter.h"
#include "game/audio/MusicManager.h"
#include "game/board/BoardPieces.h"
#include "game/board/BoardTemplates.h"
#include "game/board/BoardView.h"
#include "game/board/Party.h"
#include "game/board/Pipe.h"
#include "game/levels/Intent.h"
#include "game/rules/TileRules.h"
#include "support/TestEngine.h"

struct OneLevelWorld : World {
  Level level;
  explicit OneLevelWorld(const Level& l) : level(l) {}
  std::string Key() const override { return "test"; }
  void Fill() override { list.push_back(level); }
};

inline Level LevelFromRows(const std::vector<std::string>& topFirst, int start, int end) {
  Level::Grid g{};
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 6; ++c) {
      char ch = topFirst[7 - r][c];
      g[r][c] = ch == '.' ? 0 : ch - '0';
    }
  return Level(start, end, g);
}

// The angle at which a cell's code shows its solved layout.
inline float SolvedAngle(int code, bool endCell) { return TileRules::SolvedAngle(code, endCell); }

// The board alone in a scene called "Game": a camera fitted as the game screen
// fits it (all but a banner's strip at the foot), the music player, the
// board's pieces and its party. No screen around it.
template <class BackendType>
struct BoardTestEngineOn : TestEngineOn<BackendType> {
  static constexpr float kStripHeight = 112;
  BoardTestEngineOn() {
    BoardTemplates::Register(this->engine->Templates());
    this->engine->Scenes().Add("Game", [] {
      GameObject* camera = Engine::Current().CreateObject("Main Camera");
      BoardView::Fit(*camera->AddBehaviour<Camera>(),
                     {0, 0, Engine::kCanvasWidth, Engine::kCanvasHeight - kStripHeight});
      MusicManager::CreatePlayer();
      BoardPieces::Build();
      BoardPieces::BuildParty();
    });
  }
};
using BoardTestEngine = BoardTestEngineOn<NullBackend>;

class BoardFixture : public ::testing::Test {
 protected:
  BoardTestEngine t;
  Party* party = nullptr;

  void Load(const Level& level) {
    Intent::world = std::make_unique<OneLevelWorld>(level);
    Intent::level_id = 1;
    t->LoadScene("Game");
    t.Frames(2);  // build, then every Start (the party builds the board)
    party = t->FindObjectOfType<Party>();
    ASSERT_NE(party, nullptr);
  }
  void LoadRows(const std::vector<std::string>& rows, int start, int end) { Load(LevelFromRows(rows, start, end)); }

  Pipe* At(int dx, int dy) { return Pipe::GetByDiscreteCoordinate(dx, dy); }
  // The spray at the end of the water's line, and where it stands.
  ParticleEmitter* Spray() { return t->Find("Water")->GetBehaviour<ParticleEmitter>(); }
  Vec3 SprayAt() { return t->Find("Water")->Position(); }
  static const Level& BeginnerOne() {
    static WorldBeginner pack;
    return *pack.Get(1);
  }
  void SetAngle(int dx, int dy, float angle) {
    Pipe* p = At(dx, dy);
    ASSERT_NE(p, nullptr) << dx << "," << dy;
    t->Tweens().Cancel("RotatePipe" + std::to_string(p->gameObject().GetInstanceID()));
    p->angle = angle;
    p->gameObject().ResetAndRotate(angle);
  }
  void Solve(const Level& level) {
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 6; ++c)
        if (int code = level.grid[r][c]; code >= 1 && code <= 6)
          SetAngle(c, r, SolvedAngle(code, (r == 7 && c == level.start) || (r == 0 && c == level.end)));
  }
  // Canvas point of a cell centre, plus an offset in world units, as the camera shows it.
  Vec2 CellOnScreen(int dx, int dy, Vec2 offset = {}) {
    return t->WorldToScreen({Pipe::GetContinuousX(static_cast<float>(dx)) + offset.x,
                             Pipe::GetContinuousY(static_cast<float>(dy)) + offset.y, 0});
  }
};
