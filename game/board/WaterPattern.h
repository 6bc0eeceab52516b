#pragma once
// Stripes across the water in a tile, drifting slowly the way the water runs,
// so the water reads without its colour (a colour-blind player, a greyscale
// screen). Switched by the player: prefs "water_pattern" (1 on, 0 off).
//
// Lifecycle: one on a child "stripes" of each of a tile's two water pictures
// (the "Pipe" template), so it runs only while that water shows. The tile
// calls Show when the water comes on, with the way it runs through the tile;
// from then on Update steps the stripes through kPhases pictures
// (`stripes` + "_0" .. "_5"), kPhasesPerSecond of them each second of scene
// time. A picture changes only when the phase does, so the screen is drawn
// again a few times a second, not every frame. Main thread only.
#include <string>

#include "engine/Behaviour.h"

class WaterPattern : public Behaviour {
 public:
  static constexpr const char* kKey = "water_pattern";
  static constexpr int kPhases = 6;
  static constexpr float kPhasesPerSecond = 6;

  static bool Enabled();
  static void SetEnabled(bool on);

  // The pictures' common name. Each runs from its path's start (the tile's
  // left side at angle 0) and fits a whole number of stripes, so stripes meet
  // from tile to tile.
  std::string stripes;

  // The water is on: `reversed` when it enters at the far end of the picture.
  void Show(bool reversed);
  int Phase() const { return m_phase; }

  void Update() override { Refresh(); }
  bool NeedsFrames() const override { return Enabled(); }
  void DumpFields(nlohmann::json& out) const override;

 private:
  void Refresh();
  bool m_reversed = false;
  int m_phase = -1;  // the picture shown; -1: none (switched off)
};
