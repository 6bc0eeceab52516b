#pragma once
// Binds on-screen back and home buttons to the scene's CameraScene.
#include "engine/Behaviour.h"

class StandaloneButtons : public Behaviour {
 public:
  void OnClickBackButton();
  void OnClickHomeButton();
};
