#pragma once
// The analytics SDK as the game uses it: the start-up settings (dependency
// check, collection switch, user property, user id, visit timeout) and the
// events. The desktop build serves it with JsonlAnalytics; a phone build puts
// the real SDK behind the same operations.
//
// Threads: unlike the ad SDK, these operations may be called from any thread.
// CheckAndFixDependenciesAsync completes on a worker thread and runs its
// continuation there; everything else may be called from the main thread and
// from that continuation at the same time.
//
// The engine registers the SDK it built with SetCurrent() at start-up, before
// any behaviour runs; the game reaches it through Current().
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The outcome of the dependency check; the first value means all is there.
enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdateRequired,
  UnavailableUpdating,
  UnavailableOther,
};

const char* ToString(DependencyStatus status);

struct AnalyticsParameter {
  std::string name;
  std::string value;
};

// The SDK's app handle; the game only asks for it before configuring.
struct AnalyticsApp {
  std::string name;
};

class AnalyticsSdk {
 public:
  using DependencyContinuation = std::function<void(DependencyStatus)>;

  static constexpr std::string_view EventAdImpression = "ad_impression";
  static constexpr std::string_view ParameterContent = "content";
  static constexpr std::string_view UserPropertySignUpMethod = "sign_up_method";

  virtual ~AnalyticsSdk() = default;

  // Starts the check; `continuation` runs on a worker thread when it completes.
  virtual void CheckAndFixDependenciesAsync(DependencyContinuation continuation) = 0;
  virtual const AnalyticsApp& DefaultInstance() = 0;
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  // An empty value clears the property.
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
  // An empty id clears it.
  virtual void SetUserId(const std::string& userId) = 0;
  // Inactivity after which a new visit is counted.
  virtual void SetSessionTimeoutDuration(int hours, int minutes, int seconds) = 0;
  virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;

  // The registered SDK. Before the engine registers one, an SDK that keeps
  // events in memory only (one warning in the log at first use).
  static AnalyticsSdk& Current();
  static void SetCurrent(AnalyticsSdk* sdk);
  // Clears the registration when it is `sdk` (an SDK going away calls this).
  static void Unregister(const AnalyticsSdk* sdk);
};
