#include "app/HostServices.h"

#include "engine/Engine.h"
#include "game/screens/SettingsPanel.h"
#include "platform/link/DesktopLinkOpener.h"
#include "platform/share/DesktopShareSheet.h"

void AddHostServices(PlatformServices& services, Engine& engine, bool headless) {
  Backend* backend = &engine.GetBackend();
  services.share = std::make_unique<DesktopShareSheet>(
      [backend](const std::string& text) { return backend->SetClipboardText(text); }, PlatformServices::kPackageId);

  // Headless runs never start a browser.
  auto links = std::make_unique<DesktopLinkOpener>(headless ? "" : DesktopLinkOpener::FindOnPath("xdg-open"));
  DesktopLinkOpener* opener = links.get();
  engine.AddFrameHook([opener](double) { opener->Tick(); });
  services.links = std::move(links);

  // The settings panel's full-screen switch does what F11 does.
  SettingsPanel::applyFullscreen = [&engine](bool on) { engine.SetFullscreen(on); };
}
