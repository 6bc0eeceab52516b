#pragma once
// The desktop and browser versions of the phone's platform services, built
// once at start-up and registered where the game finds them: the simulated ad
// network (ticked every frame, its events posted to the main loop), the
// JSON-lines analytics sink, and the host's share sheet and link opener
// (HostServices: the desktop's or the browser's, chosen by the build).
//
// Lifecycle: Create() before the first scene loads; the object lives until
// the engine is gone. A missing or broken adnetwork.json throws AssetError
// (an asset: exit code 1); a bad --ads override comes back through `error`
// (bad input: exit code 2).
#include <memory>
#include <string>

#include "platform/AppIdentity.h"

class Engine;
class SimulatedAdNetwork;
class JsonlAnalytics;
class ShareSheet;
class LinkOpener;

struct PlatformServices {
  std::unique_ptr<SimulatedAdNetwork> ads;
  std::unique_ptr<JsonlAnalytics> analytics;
  std::unique_ptr<ShareSheet> share;
  std::unique_ptr<LinkOpener> links;

  static constexpr const char* kPackageId = AppIdentity::kPackageId;

  // Returns nullptr and sets `error` when --ads is bad; throws AssetError for the file.
  static std::unique_ptr<PlatformServices> Create(Engine& engine, const std::string& dataDir,
                                                  const std::string& adsOverrides, bool headless,
                                                  std::string& error);
  ~PlatformServices();
};
