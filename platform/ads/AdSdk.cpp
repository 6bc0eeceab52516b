#include "platform/ads/AdSdk.h"

#include "engine/Log.h"
#include "platform/ads/SimulatedAdNetwork.h"

namespace {

AdSdk* g_current = nullptr;

AdNetworkConfig InertConfig() {
  Log::Warn("ads: no ad SDK registered; ads stay unloaded");
  AdNetworkConfig config;
  config.fill = 0.0;
  return config;
}

}  // namespace

AdSdk& AdSdk::Current() {
  if (g_current) return *g_current;
  // Nothing wired: it is never ticked and drops what it posts, so ads simply
  // never load and the game plays on.
  static SimulatedAdNetwork inert(InertConfig(), [](std::function<void()>) {});
  return inert;
}

void AdSdk::SetCurrent(AdSdk* sdk) { g_current = sdk; }

void AdSdk::Unregister(const AdSdk* sdk) {
  if (g_current == sdk) g_current = nullptr;
}
