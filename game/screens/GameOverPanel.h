#pragma once
// The level-complete panel: a dimming overlay, the panel with its three
// stars growing one after another, and continue, which opens the next level
// of the pack or, after its last level, the pack selection, and replay,
// which plays the same level again, its tiles scrambled afresh (the game's
// seeded draws go on, so a seeded headless run replays alike), with no
// interstitial.
//
// Lifecycle: Create() (one second after a pass) makes the overlay, once per
// scene, and a panel under "Canvas". The panel's Start sends the "Level
// Completed: " report and holds the panel in place for a second, then grows
// the stars (full after 1.5, 2.0 and 2.5 s); a line of moves wider than the
// panel's inside is drawn smaller to fit it. Continue or replay acts once,
// and the other not after it: continue asks for an interstitial and takes the
// next level number; both take the overlay away and slide out.
#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Math.h"

class GameObject;

class GameOverPanel : public Behaviour {
 public:
  static constexpr Vec3 kPlace{0, -165, 0};
  static constexpr float kAppearSeconds = 1.f;
  static constexpr const char* kStarPaths[3] = {"Star/Image", "Star (1)/Image", "Star (2)/Image"};
  static constexpr float kStarSeconds[3] = {0.5f, 1.f, 1.5f};
  // The widest a line of text is drawn inside the panel's frame.
  static constexpr float kTextWidth = 500;

  // Once per scene: a second pass in the same scene finds the overlay still there.
  static ObjectRef blackOverlay;

  static void Create();
  void OnClickContinue();
  void OnClickReplay();

  void Start() override;
  void DumpFields(nlohmann::json& out) const override;

 private:
  void DisplayStars();
  void FitMovesResult();
  // The first press of continue or replay takes the overlay away; false for any later one.
  bool Leave();
  bool m_continued = false;
  bool m_replayed = false;
};
