#pragma once
// The base of the pressable UI controls (Button, Toggle): an interactable
// switch and a colour set whose colours tint the target Image (through its
// stateTint) as the control is idle, hovered, held or switched off.
//
// Lifecycle: the target graphic is the object's own Image unless set. Colour
// changes made before the first frame apply at once; later ones fade over the
// set's fadeDuration. A click (press and release over the control, no drag)
// reaches Activate() only while the control is interactable.
#include <nlohmann/json_fwd.hpp>

#include "engine/Behaviour.h"
#include "engine/Math.h"

class Image;

struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1.f;
  float fadeDuration = 0.1f;  // seconds

  bool operator==(const ColorBlock&) const = default;
};

class Selectable : public Behaviour {
 public:
  enum class State { Normal, Highlighted, Pressed, Disabled };

  Image* targetGraphic = nullptr;

  bool interactable() const { return m_interactable; }
  void SetInteractable(bool on);
  const ColorBlock& colors() const { return m_colors; }
  void SetColors(const ColorBlock& colors);
  State CurrentState() const;
  // The tint the target shows now (mid-fade: between two state colours).
  Color CurrentTint() const { return m_tint; }

  bool HandlesPointer() const override { return true; }
  void Awake() override;
  void Update() override;
  void OnPointerDown() override;
  void OnPointerUp() override;
  void OnPointerClick() override;
  bool NeedsFrames() const override { return m_fadeLeft > 0; }
  void DumpFields(nlohmann::json& out) const override;

 protected:
  // A click while interactable.
  virtual void Activate() = 0;

 private:
  bool Hovered() const;
  Color StateColor(State s) const;
  void ApplyState(bool instant);

  bool m_interactable = true;
  ColorBlock m_colors;
  bool m_pressed = false;
  Vec2 m_pressAt;
  State m_shown = State::Normal;
  Color m_tint{1, 1, 1, 1};
  Color m_fadeFrom{1, 1, 1, 1};
  Color m_fadeTo{1, 1, 1, 1};
  float m_fadeLeft = 0;
};
