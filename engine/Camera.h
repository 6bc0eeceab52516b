#pragma once
// The main camera: the view of the world around its object's position, and
// the audio listener. The first active Camera is the main one.
//
// The view spans `viewHeight` world units from the top of `viewArea` (a canvas
// rectangle) to its bottom, with the camera's position at the area's centre;
// the width follows at the same scale. The world is still drawn over the whole
// screen: the area only sets the scale and the centre, so a screen that keeps
// a strip for something else can fit its world above it. By default the view
// is 7.2 x 12.8 world units over the whole canvas, 100 canvas units a unit.
#include "engine/Behaviour.h"
#include "engine/Math.h"

class Camera : public Behaviour {
 public:
  static constexpr float kDefaultViewHeight = 12.8f;

  Color background = Color::Hex(0x0b1f33);
  RectF viewArea{0, 0, 720, 1280};
  float viewHeight = kDefaultViewHeight;

  // Canvas units per world unit.
  float CanvasPerUnit() const { return viewArea.h / viewHeight; }
  // Where the camera's position appears, canvas units.
  Vec2 ViewCentre() const { return {viewArea.x + viewArea.w / 2, viewArea.y + viewArea.h / 2}; }

  // The audio listener: switching it off silences all game audio.
  void SetAudioListenerEnabled(bool on);
  bool AudioListenerEnabled() const;
  void DumpFields(nlohmann::json& out) const override;
};
