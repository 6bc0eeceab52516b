/*
 * Checks the analytics SDK's dependencies asynchronously and sets the SDK up only when they are
 * reported available. Any other status is logged and ends the work, so nothing here configures the
 * SDK in that case.
 */
#include "game/ads/FireBaseInit.h"

#include <string>

#include "engine/Log.h"

namespace {
void InitializeAnalytics(AnalyticsSdk& sdk) {
  Log::Info("Enabling data collection.");
  sdk.SetAnalyticsCollectionEnabled(true);
  Log::Info("Set user properties.");
  sdk.SetUserProperty(std::string(AnalyticsSdk::UserPropertySignUpMethod), FireBaseInit::kSignUpMethod);
  sdk.SetUserId(FireBaseInit::kUserId);
  sdk.SetSessionTimeoutDuration(0, FireBaseInit::kSessionTimeoutMinutes, 0);
}
}  // namespace

void FireBaseInit::Awake() {
  AnalyticsSdk* sdk = &AnalyticsSdk::Current();
  // Captures the SDK pointer and not `this`, which keeps the continuation independent of this
  // object's lifetime.
  sdk->CheckAndFixDependenciesAsync([sdk](DependencyStatus status) { OnDependenciesChecked(*sdk, status); });
}

void FireBaseInit::OnDependenciesChecked(AnalyticsSdk& sdk, DependencyStatus status) {
  if (status != DependencyStatus::Available) {
    Log::Error(std::string("Could not resolve all analytics dependencies: ") + ToString(status));
    return;
  }
  sdk.DefaultInstance();
  InitializeAnalytics(sdk);
}
