#pragma once
// A gentle start: on beginner level 1, until the player has passed it once,
// a hand taps a tile that needs turning and one line says what to do. It
// goes at the player's first tap (or key); "guide_done" in the preferences
// keeps it from coming back once the level is passed.
//
// Lifecycle: a behaviour on the game screen's "Guide" object, made with the
// screen. Start decides whether it shows at all (nothing on any other level,
// nor once the level was passed: the key is written then, for players who
// passed it before the guide existed); the hand comes once the start-up turns
// are over, onto the tile a hint would turn, and moves on a timer (20 steps a
// second, so the window sleeps between them). Update watches for the first
// tap or key, and for the pass.
#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Math.h"

class Party;

class FirstLevelGuide : public Behaviour {
 public:
  static constexpr const char* kDoneKey = "guide_done";
  static constexpr const char* kLine = "Turn the pipes so water runs from the valve to the drain";

  void Start() override;
  void Update() override;
  void DumpFields(nlohmann::json& out) const override;

 private:
  void ShowHand();
  void Step();
  void Tap();
  void Dismiss();

  bool m_showing = false;
  bool m_tapped = false;
  float m_handAt = 0;  // seconds into the tap's cycle
  ObjectRef m_hand, m_ring, m_line;
  Handle<Party> m_play;
  bool m_passSeen = false;
  Vec2 m_handRest;
  int m_cellX = -1, m_cellY = -1;
};
