// The browser's share sheet and link opener, and the scene's dump for the
// page (HostServices.cpp is the desktop's).
#include <emscripten.h>

#include <string>

#include "app/HostServices.h"
#include "engine/Engine.h"
#include "platform/link/WebLinkOpener.h"
#include "platform/share/WebShareSheet.h"

// The scene as the script's `dump` writes it, for the page (web/page.js);
// "null" before the game has started. The text lasts until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* aqueduct_dump() {
  static std::string text;
  text = Engine::HasCurrent() ? Engine::Current().Dump().dump() : "null";
  return text.c_str();
}

void AddHostServices(PlatformServices& services, Engine&, bool) {
  services.share = std::make_unique<WebShareSheet>();
  services.links = std::make_unique<WebLinkOpener>();
}
