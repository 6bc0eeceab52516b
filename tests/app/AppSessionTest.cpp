/*
 * Checks the order in which an AppSession is torn down: the engine's objects must go while the
 * platform's ad network is still registered. A probe behaviour notes this from OnDestroy into a
 * flag that lives outside the session's scope, so it can be read afterwards.
 */
#include <gtest/gtest.h>

#include "app/AppSession.h"
#include "engine/Assets.h"
#include "engine/Prefs.h"
#include "engine/headless/NullBackend.h"
#include "platform/PlatformTestSupport.h"
#include "platform/ads/AdSdk.h"
#include "platform/ads/SimulatedAdNetwork.h"

namespace {

// Notes, as its object goes, whether the session's ad network is still the registered one.
struct NetworkProbe : Behaviour {
  const AdSdk* network;
  bool* sawNetwork;
  NetworkProbe(const AdSdk* n, bool* saw) : network(n), sawNetwork(saw) {}
  void OnDestroy() override { *sawNetwork = &AdSdk::Current() == network; }
};

TEST(AppSession, TheSceneGoesWhileThePlatformServicesAreStillThere) {
  Log::SetQuiet(true);
  Assets::SetRoot(AQ_ASSETS_DIR);
  Prefs::Current().OpenInMemory();
  ScratchDir data;
  NullBackend backend;
  bool sawNetwork = false;
  {
    AppSession session(backend);
    std::string error;
    session.platform = PlatformServices::Create(session.engine, data.Path(), "", true, error);
    ASSERT_TRUE(session.platform) << error;
    GameObject* probe = session.engine.CreateObject("Probe");
    probe->AddBehaviour<NetworkProbe>(session.platform->ads.get(), &sawNetwork);
    // Kept out of scene unloading, so that the end of the session is what destroys it.
    session.engine.DontDestroyOnLoad(probe);
    session.engine.RunFrame();
  }
  EXPECT_TRUE(sawNetwork);
}

}  // namespace
