#pragma once
// Markers of the UI panels that slide with a scene change: a TweenRightComer
// comes in from the right and leaves to the left, a TweenUpComer comes down
// from above and leaves upwards, a TweenDownComer rises from below and leaves
// downwards (CameraScene moves them). Each marker has its own id, which keys
// its slide, so a panel's exit replaces its running entrance.
#include "engine/Behaviour.h"

class TweenComer : public Behaviour {
 public:
  TweenComer() : m_id(++s_lastId) {}
  int GetInstanceID() const { return m_id; }

 private:
  inline static int s_lastId = 0;
  int m_id;
};

class TweenRightComer : public TweenComer {};
class TweenUpComer : public TweenComer {};
class TweenDownComer : public TweenComer {};
