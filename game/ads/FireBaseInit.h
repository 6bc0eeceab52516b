#pragma once
// Starts analytics at launch: checks the SDK's dependencies, then switches
// collection on and sets the user id, the sign-up method and the visit
// timeout that every later event is logged under.
//
// Threads: the check completes on a worker thread and its continuation runs
// there; it touches only the analytics SDK and the debug log, never this
// behaviour or any other game state, so the behaviour may go first.
#include "engine/Behaviour.h"
#include "platform/analytics/AnalyticsSdk.h"

class FireBaseInit : public Behaviour {
 public:
  static constexpr const char* kUserId = "uber_user_510";
  static constexpr const char* kSignUpMethod = "Google";
  static constexpr int kSessionTimeoutMinutes = 30;

  void Awake() override;

  // The continuation's work, for an SDK whose check has reported `status`.
  static void OnDependenciesChecked(AnalyticsSdk& sdk, DependencyStatus status);
};
