#pragma once
// The full-screen ad's close button as an object of its own
// ("AdOverlay/FullScreen/CloseButton"), so that scene dumps show it with its
// target and the keyboard's focus reaches it: a round button in the corner
// that counts down the whole seconds until the network lets the ad close,
// then turns red and shows a cross.
//
// The overlay still takes every press and key while the ad is up and closes
// the ad itself (the close button's press, back, Escape, Enter, Space); Tab
// goes on to the keyboard's focus, which finds this button the one stop on
// the screen once it is interactable, that is once the ad can close.
//
// Lifecycle: made by the AdOverlay under the ad's "FullScreen" piece and
// destroyed with it; each frame the control follows whether the ad can close.
// Main thread only.
#include <nlohmann/json_fwd.hpp>

#include "engine/Drawable.h"
#include "engine/Selectable.h"

class SimulatedAdNetwork;

// The button's picture, drawn above the ad; a raycast target, so a press at
// its middle reaches it and nothing of the game under the ad.
class AdCloseButton : public Drawable {
 public:
  explicit AdCloseButton(SimulatedAdNetwork* network) : m_network(network) {}

  bool IsUI() const override { return true; }
  bool RaycastTarget() const override { return true; }
  RectF ScreenRect() const override;
  std::optional<RectF> DrawnRect() const override { return ScreenRect(); }
  void Draw(Renderer& renderer) override;
  void DumpFields(nlohmann::json& out) const override;

 private:
  SimulatedAdNetwork* m_network;
};

// The button as a control: interactable once the ad can close; pressed, it
// closes the ad.
class AdCloseControl : public Selectable {
 public:
  explicit AdCloseControl(SimulatedAdNetwork* network) : m_network(network) {}

  void Update() override;

 protected:
  void Activate() override;

 private:
  SimulatedAdNetwork* m_network;
};
