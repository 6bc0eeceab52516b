/*
 * Holds one process-wide atomic pointer to the current analytics SDK and falls back to a
 * memory-only JsonlAnalytics while that pointer is null. The pointer does not own its SDK, so the
 * registered object has to clear it before it is destroyed.
 */
#include "platform/analytics/AnalyticsSdk.h"

#include <atomic>

#include "engine/Log.h"
#include "platform/analytics/JsonlAnalytics.h"

namespace {

std::atomic<AnalyticsSdk*> g_current{nullptr};

std::string InertDataDir() {
  Log::Warn("analytics: no analytics SDK registered; events stay in memory");
  return {};  // no directory: memory only
}

JsonlAnalytics& InertAnalytics() {
  // A function-local static is built once even when threads race here, so the warning in
  // InertDataDir is logged once.
  static JsonlAnalytics inert(InertDataDir());
  return inert;
}

}  // namespace

const char* ToString(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "UnavailableOther";
}

AnalyticsSdk& AnalyticsSdk::Current() {
  if (AnalyticsSdk* sdk = g_current.load()) return *sdk;
  return InertAnalytics();
}

void AnalyticsSdk::SetCurrent(AnalyticsSdk* sdk) { g_current = sdk; }

void AnalyticsSdk::Unregister(const AnalyticsSdk* sdk) {
  AnalyticsSdk* expected = const_cast<AnalyticsSdk*>(sdk);
  // Compare and clear are one atomic step: if B was registered after A, destroying A leaves B in
  // place.
  g_current.compare_exchange_strong(expected, nullptr);
}
