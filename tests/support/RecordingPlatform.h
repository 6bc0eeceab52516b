#pragma once
// Stand-ins for the platform services that only record what the game asks
// of them: analytics events and opened links.
#include <string>
#include <vector>

#include "platform/analytics/AnalyticsSdk.h"
#include "platform/link/LinkOpener.h"

struct RecordedEvent {
  std::string name;
  std::vector<AnalyticsParameter> parameters;
};

class RecordingAnalytics : public AnalyticsSdk {
 public:
  std::vector<RecordedEvent> events;
  void CheckAndFixDependenciesAsync(DependencyContinuation c) override { c(DependencyStatus::Available); }
  const AnalyticsApp& DefaultInstance() override { return m_app; }
  void SetAnalyticsCollectionEnabled(bool) override {}
  void SetUserProperty(const std::string&, const std::string&) override {}
  void SetUserId(const std::string&) override {}
  void SetSessionTimeoutDuration(int, int, int) override {}
  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& p) override {
    events.push_back({name, p});
  }
  // The first parameter's value of every event, in order.
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (auto& e : events) out.push_back(e.parameters.empty() ? "" : e.parameters[0].value);
    return out;
  }

 private:
  AnalyticsApp m_app{"test"};
};

class RecordingLinks : public LinkOpener {
 public:
  std::vector<std::string> opened;
  Result Open(const std::string& url) override {
    opened.push_back(url);
    return Opened();
  }
};
