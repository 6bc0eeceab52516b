#pragma once
// The base of the pressable UI controls (Button, Toggle): an interactable
// switch and a colour set whose colours tint the target Image (through its
// stateTint) as the control is idle, hovered, held or switched off. Hover may
// also lighten the picture toward white (its stateLighten) and hover and press
// may grow or shrink the control's object, so a pointer's doing reads as such
// whatever colour the picture has of its own.
//
// Lifecycle: the target graphic is the object's own Image unless set. Colour
// changes made before the first frame apply at once; later ones fade over the
// set's fadeDuration. The state's scale multiplies the object's local scale
// and is taken off again when the state ends (scale the object yourself only
// while it is at rest). A click (press and release over the control, no drag)
// reaches Activate() only while the control is interactable.
#include <nlohmann/json_fwd.hpp>

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Math.h"

class Image;

struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1.f;
  float fadeDuration = 0.1f;  // seconds
  float highlightedLighten = 0;  // the share of the way to white while hovered
  float highlightedScale = 1.f;
  float pressedScale = 1.f;

  bool operator==(const ColorBlock&) const = default;
};

class Selectable : public Behaviour {
 public:
  enum class State { Normal, Highlighted, Pressed, Disabled };

  Handle<Image> targetGraphic;

  bool interactable() const { return m_interactable; }
  void SetInteractable(bool on);
  const ColorBlock& colors() const { return m_colors; }
  void SetColors(const ColorBlock& colors);
  State CurrentState() const;
  // What a click does, while interactable (the keyboard's Enter).
  void Submit() {
    if (m_interactable) Activate();
  }
  // The tint the target shows now (mid-fade: between two state colours).
  Color CurrentTint() const { return m_look.tint; }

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
  // What a state does to the target and the object.
  struct Look {
    Color tint{1, 1, 1, 1};
    float lighten = 0;
    float scale = 1;
    bool operator==(const Look&) const = default;
  };

  bool Hovered() const;
  Look StateLook(State s) const;
  void ApplyState(bool instant);
  void Show(const Look& look);

  bool m_interactable = true;
  ColorBlock m_colors;
  bool m_pressed = false;
  Vec2 m_pressAt;
  State m_shown = State::Normal;
  Look m_look, m_fadeFrom, m_fadeTo;
  float m_fadeLeft = 0;
  float m_appliedScale = 1;  // the state's factor now in the object's local scale
  Vec2 m_restScale{1, 1};    // the object's own scale, without that factor
};
