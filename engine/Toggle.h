#pragma once
// An on/off switch: a click flips isOn and tells onValueChanged. `graphic` is
// shown while on and `offGraphic` (if any) while off.
//
// Lifecycle: the graphics follow isOn from Awake on (and from Start, for
// graphics set after the toggle was added). SetIsOn notifies only
// when the value changes; SetIsOnWithoutNotify never does (a screen showing a
// stored choice).
#include "engine/Handle.h"
#include "engine/Selectable.h"
#include "engine/UIEvent.h"

class GameObject;

class Toggle : public Selectable {
 public:
  UIEvent<bool> onValueChanged;
  ObjectRef graphic;
  ObjectRef offGraphic;

  bool isOn() const { return m_isOn; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void Awake() override;
  void Start() override { ShowGraphics(); }
  void DumpFields(nlohmann::json& out) const override;

 protected:
  void Activate() override { SetIsOn(!m_isOn); }

 private:
  void ShowGraphics();
  bool m_isOn = true;
};
