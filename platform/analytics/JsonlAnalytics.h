#pragma once
// The desktop analytics SDK: every event becomes one JSON object on its own
// line, appended to <data dir>/analytics.jsonl, e.g.
//
//   {"time":"2024-03-07T15:45:02.123Z","event":"ad_impression",
//    "params":[{"name":"content","value":"Level Opened: 3"},...],
//    "collection_enabled":true,"session":1,
//    "user_id":"...","user_properties":{"sign_up_method":"..."}}
//
// (user_id and user_properties only once set). "session" counts visits: it
// goes up when more time than the session timeout passed since the last event.
//
// Lifecycle: construct with the data directory (made when missing) before
// registering; the file is opened at the first event and every line is
// flushed at once (and handed to StorageSync, so the browser keeps it). When
// it can't be written, one warning goes to the log and the events stay in
// memory (counted, the newest 10000 kept).
// CheckAndFixDependenciesAsync starts a worker (a thread on the desktop, the
// page's next event-loop turn in the browser: Workers.h) that reports the
// configured dependency status (Available unless a test sets another) to its
// continuation; the destructor waits for those workers.
// Threads: every operation is safe from any thread (one mutex).
#include <cstdint>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/analytics/AnalyticsSdk.h"
#include "platform/analytics/Workers.h"

class JsonlAnalytics final : public AnalyticsSdk {
 public:
  using Clock = std::function<int64_t()>;  // unix time in milliseconds
  static constexpr size_t kMaxKeptInMemory = 10000;

  // An empty `dataDir` keeps events in memory only, without a warning.
  explicit JsonlAnalytics(std::string dataDir, Clock clock = {});
  ~JsonlAnalytics() override;
  JsonlAnalytics(const JsonlAnalytics&) = delete;
  JsonlAnalytics& operator=(const JsonlAnalytics&) = delete;

  void CheckAndFixDependenciesAsync(DependencyContinuation continuation) override;
  const AnalyticsApp& DefaultInstance() override;
  void SetAnalyticsCollectionEnabled(bool enabled) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;
  void SetUserId(const std::string& userId) override;
  void SetSessionTimeoutDuration(int hours, int minutes, int seconds) override;
  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;

  // What the next dependency checks report (tests simulate a missing SDK).
  void SetDependencyStatus(DependencyStatus status);
  // Waits until every started dependency check has run its continuation.
  void WaitForDependencyChecks();

  const std::string& Path() const { return m_path; }  // empty when memory only
  size_t EventCount() const;
  // Events that could not be written, and the newest of them.
  size_t UnwrittenCount() const;
  std::vector<std::string> UnwrittenLines() const;
  bool CollectionEnabled() const;
  std::string UserId() const;
  std::map<std::string, std::string> UserProperties() const;
  int64_t SessionTimeoutSeconds() const;

 private:
  void WriteLine(const std::string& line);  // with m_mutex held

  mutable std::mutex m_mutex;
  std::string m_path;
  Clock m_clock;
  std::ofstream m_file;
  bool m_openTried = false;
  bool m_writable = true;
  DependencyStatus m_dependencyStatus = DependencyStatus::Available;
  AnalyticsApp m_app{"[DEFAULT]"};
  bool m_collectionEnabled = true;
  std::string m_userId;
  std::map<std::string, std::string> m_userProperties;
  int64_t m_sessionTimeoutMs = 30 * 60 * 1000;
  int m_session = 0;
  int64_t m_lastEventMs = 0;
  size_t m_eventCount = 0;
  size_t m_unwrittenCount = 0;
  std::deque<std::string> m_unwritten;

  Workers m_workers;  // last: the destructor waits for them before the rest goes
};
