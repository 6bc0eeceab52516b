#pragma once
// The tap that switches the water: opening and closing both turn the valve
// once over 3 s ("RotateValve"+id); halfway through, the party's shouldFlow
// changes and the water starts or stops. The party opens it at its start-up;
// afterwards every press toggles it (also after the level is passed), and so
// do Enter and Space while the keyboard's focus is on it.
#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/KeyboardFocus.h"

class Party;

class Valve : public Behaviour, public KeyPressable {
 public:
  static constexpr float kTurnSeconds = 3.f;

  Handle<Party> party;
  bool opened = false;

  void Open();
  void Close();

  void Start() override;
  void OnPointerDown() override;
  void PressByKey() override { OnPointerDown(); }
  void DumpFields(nlohmann::json& out) const override;

 private:
  void Turn(bool open);
};
