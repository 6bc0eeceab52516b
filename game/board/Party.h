#pragma once
// The play of one level on the game screen.
//
// Lifecycle: Start builds the board from Intent.GetLevel(), marks the source
// and drain tiles, moves the two column markers, evaluates the water once and
// opens the valve. Afterwards nothing runs every frame: each tile's finished
// turn calls UpdateWater and StartFlowing; the valve switches shouldFlow and
// redraws. An evaluation that finds the drain reached runs the level end
// (every time it finds it). The party stays until the scene is left.
#include <functional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

class GameObject;
class Pipe;

class Party : public Behaviour {
 public:
  bool fullyConnected = false;
  ObjectRef water;
  Handle<Pipe> first;
  bool shouldFlow = false;
  bool over = false;
  std::string rateusSprite = "rate_header";

  void LoadLevel();
  void UpdateWater();
  Pipe* GetLast(Pipe* current, Pipe* previous);
  void DrawWater();
  void StartFlowing();
  void StopFlowing();

  // The level-complete panel and the rate prompt, one second after a pass;
  // set by the screens (the panel lives with them).
  static std::function<void(const std::string& rateusSprite)> showPanel;

  void Start() override;
  void DumpFields(nlohmann::json& out) const override;

 private:
  void PlayWater();
  void LevelEnd();
  Routine _GameOver();
  int PathLength() const;
};
