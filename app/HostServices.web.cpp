// The browser's share sheet and link opener, the scene's dump and the back
// key for the page, the browser's reduced-motion choice and the prefs saved
// through the page's storage, with a toast when those saves keep failing
// (HostServices.cpp is the desktop's). A page has no window of its own to fill
// the screen with, so the settings have no full-screen switch here.
#include <emscripten.h>

#include <string>

#include "app/HostServices.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Motion.h"
#include "engine/Prefs.h"
#include "engine/StorageSync.h"
#include "game/screens/CameraScene.h"
#include "game/screens/Toast.h"
#include "platform/link/WebLinkOpener.h"
#include "platform/share/WebShareSheet.h"

// The scene as the script's `dump` writes it, for the page (web/page.js);
// "null" before the game has started. The text lasts until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* aqueduct_dump() {
  static std::string text;
  text = Engine::HasCurrent() ? Engine::Current().Dump().dump() : "null";
  return text.c_str();
}

// The browser's back (web/page.js, at a popstate): 1 when the game takes it
// as its back key, in its next frame (board to level grid, a dialog closes, an
// ad closes once it may); 0 when the game's back would leave it (the home
// screen with nothing open, or before the game runs), and the page lets the
// browser go back instead.
extern "C" EMSCRIPTEN_KEEPALIVE int aqueduct_back() {
  if (!Engine::HasCurrent() || CameraScene::BackLeavesGame()) return 0;
  Engine::Current().QueueInput({InputEvent::Type::Back, {}});
  return 1;
}

namespace {
// prefers-reduced-motion, which stands until the player chooses in the settings.
bool BrowserPrefersReducedMotion() {
  return EM_ASM_INT({
           return typeof matchMedia === 'function' && matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0;
         }) != 0;
}

// Told by the page between frames; the toast shows at the next frame.
bool g_savesFailing = false;
}  // namespace

void AddHostServices(PlatformServices& services, Engine& engine, const std::string&, bool) {
  services.share = std::make_unique<WebShareSheet>();
  services.links = std::make_unique<WebLinkOpener>();
  Motion::SetHostPrefersReduced(BrowserPrefersReducedMotion());
  // A page does not quit (the canvas would stand still, the tab still open):
  // the back key on the home screen (Escape) does nothing, and the browser's
  // back there leaves the page with the game still running under it.
  CameraScene::backFromHome = [] { Log::Info("back on the home screen: the game stays (the browser's back leaves)"); };
  StorageSync::KeepPrefs(Prefs::Current(), [] { g_savesFailing = true; });
  engine.AddFrameHook([](double) {
    if (!g_savesFailing) return;
    g_savesFailing = false;
    Toast::Show("Progress could not be saved");
  });
}
