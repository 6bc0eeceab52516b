#pragma once
// The running game: the engine and the desktop platform services, torn down
// in the one safe order. The scene goes first, since its objects (the ad
// overlay, the app-state relay) point at the services until their OnDestroy;
// the services go after it.
//
// Lifecycle: made once by RunApp on the chosen backend, which outlives it;
// `platform` is set up (PlatformServices::Create) once the screens are
// registered, before the first scene loads. Main thread only.
#include <memory>

#include "app/PlatformServices.h"
#include "engine/Engine.h"

struct AppSession {
  explicit AppSession(Backend& backend) : engine(backend) {}

  // Declared before the engine, so destroyed after it.
  std::unique_ptr<PlatformServices> platform;
  Engine engine;
};
