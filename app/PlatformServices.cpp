/*
 * Builds the services, registers each as the current one for the game, and unregisters them on
 * destruction. The ad configuration is checked before anything is made, so a failure there leaves
 * the engine without hooks or objects from here. The ad network is then reached by raw pointer
 * from a frame hook, the relay object and the overlay, so it must outlive their use of it.
 */
#include "app/PlatformServices.h"

#include "app/HostServices.h"
#include "engine/Assets.h"
#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "game/ads/AdOverlay.h"
#include "platform/ads/AdNetworkConfig.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/analytics/JsonlAnalytics.h"
#include "platform/link/LinkOpener.h"
#include "platform/share/ShareSheet.h"

namespace {
// Tells the ad network when the app goes to the background and comes back.
class AppStateRelay : public Behaviour {
 public:
  explicit AppStateRelay(SimulatedAdNetwork* net) : m_net(net) {}
  void OnApplicationPause(bool paused) override {
    m_net->NotifyAppStateChanged(paused ? AppState::Background : AppState::Foreground);
  }

 private:
  SimulatedAdNetwork* m_net;
};
}  // namespace

std::unique_ptr<PlatformServices> PlatformServices::Create(Engine& engine, const std::string& dataDir,
                                                           const std::string& adsOverrides, bool headless,
                                                           std::string& error) {
  AdNetworkConfig config;
  const std::string path = Assets::ConfigPath("adnetwork.json");
  if (!AdNetworkConfig::LoadFile(path, config, error)) {
    // The loader's message starts with the path; AssetError adds it again.
    if (error.rfind(path + ": ", 0) == 0) error.erase(0, path.size() + 2);
    throw AssetError(path, error);
  }
  if (!adsOverrides.empty() && !AdNetworkConfig::ApplyOverrides(adsOverrides, config, error)) return nullptr;

  auto s = std::make_unique<PlatformServices>();
  s->ads = std::make_unique<SimulatedAdNetwork>(config, [&engine](std::function<void()> fn) {
    engine.Post(std::move(fn));
  });
  s->ads->SetAutoCloseAfter(config.AutoCloseFor(headless));
  AdSdk::SetCurrent(s->ads.get());
  SimulatedAdNetwork* net = s->ads.get();
  engine.AddFrameHook([net](double now) { net->Tick(now); });
  GameObject* relay = engine.CreateObject("AppStateRelay");
  relay->AddBehaviour<AppStateRelay>(net);
  // The relay is made before the first scene is loaded, so it is marked to survive scene changes.
  engine.DontDestroyOnLoad(relay);
  // The desktop network's ads are drawn in our own window, above the game.
  AdOverlay::Create(engine, net);

  s->analytics = std::make_unique<JsonlAnalytics>(dataDir);
  AnalyticsSdk::SetCurrent(s->analytics.get());

  // Fills in share and links, so it must come before the two lines that register them.
  AddHostServices(*s, engine, dataDir, headless);
  ShareSheet::SetCurrent(s->share.get());
  LinkOpener::SetCurrent(s->links.get());
  return s;
}

// The body runs before the members are destroyed, so the current pointers are cleared while the
// services still exist. The null checks skip services that were not yet made if Create was cut
// short by an exception.
PlatformServices::~PlatformServices() {
  if (ads) AdSdk::SetCurrent(nullptr);
  if (analytics) AnalyticsSdk::SetCurrent(nullptr);
  if (share) ShareSheet::SetCurrent(nullptr);
  if (links) LinkOpener::SetCurrent(nullptr);
}
