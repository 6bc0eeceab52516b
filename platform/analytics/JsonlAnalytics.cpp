/*
 * Turns each logged event into a JSON line and appends it to a file, or keeps it in a bounded
 * queue when there is no usable file. LogEvent stamps the event, works out its visit number and
 * adds the current user settings, then WriteLine picks the destination. One mutex covers the
 * settings, counters and output, so lines are written whole and in the order their visit numbers
 * were assigned. Dependency checks run on workers outside that mutex.
 */
#include "platform/analytics/JsonlAnalytics.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/StorageSync.h"

namespace {

int64_t WallClockMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string IsoUtc(int64_t unixMs) {
  int64_t seconds = unixMs / 1000;
  int millis = static_cast<int>(unixMs % 1000);
  // Division truncates toward zero, so times before 1970 need a borrow: -1 ms gives 0 s and -1 ms,
  // which becomes -1 s and 999 ms, printed as 23:59:59.999 on 1969-12-31.
  if (millis < 0) {
    millis += 1000;
    seconds -= 1;
  }
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
  return text;
}

}  // namespace

JsonlAnalytics::JsonlAnalytics(std::string dataDir, Clock clock)
    : m_clock(clock ? std::move(clock) : Clock(WallClockMs)) {
  if (!dataDir.empty()) m_path = (std::filesystem::path(dataDir) / "analytics.jsonl").string();
}

JsonlAnalytics::~JsonlAnalytics() {
  // Waiting comes first because a continuation may still reach this object through Current().
  WaitForDependencyChecks();
  Unregister(this);
}

void JsonlAnalytics::CheckAndFixDependenciesAsync(DependencyContinuation continuation) {
  DependencyStatus status;
  {
    // The status is copied here, so a later SetDependencyStatus doesn't alter a check already
    // started. The lock ends before the worker starts because the mutex isn't recursive and
    // continuations may call the locking methods.
    std::lock_guard lock(m_mutex);
    status = m_dependencyStatus;
  }
  m_workers.Start([status, continuation = std::move(continuation)] {
    Log::Info(std::string("analytics: dependency check: ") + ToString(status));
    if (continuation) continuation(status);
  });
}

void JsonlAnalytics::WaitForDependencyChecks() { m_workers.WaitAll(); }

const AnalyticsApp& JsonlAnalytics::DefaultInstance() { return m_app; }

void JsonlAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
  std::lock_guard lock(m_mutex);
  m_collectionEnabled = enabled;
}

void JsonlAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
  std::lock_guard lock(m_mutex);
  if (value.empty()) {
    m_userProperties.erase(name);
  } else {
    m_userProperties[name] = value;
  }
}

void JsonlAnalytics::SetUserId(const std::string& userId) {
  std::lock_guard lock(m_mutex);
  m_userId = userId;
}

void JsonlAnalytics::SetSessionTimeoutDuration(int hours, int minutes, int seconds) {
  std::lock_guard lock(m_mutex);
  // Widening to 64 bits before multiplying avoids int overflow. For example, 0 h 30 min 0 s gives
  // 1,800,000 ms; a negative total becomes 0, so any later millisecond starts a new visit.
  int64_t total = (int64_t{hours} * 3600 + int64_t{minutes} * 60 + seconds) * 1000;
  m_sessionTimeoutMs = total > 0 ? total : 0;
}

void JsonlAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  std::lock_guard lock(m_mutex);
  int64_t now = m_clock();
  // Session 0 means no event has been logged yet, so the first one starts visit 1. With the
  // default timeout a gap of 1,800,000 ms stays in the visit and 1,800,001 starts another; a clock
  // that steps back starts none.
  if (m_session == 0 || now - m_lastEventMs > m_sessionTimeoutMs) ++m_session;
  m_lastEventMs = now;
  ++m_eventCount;

  nlohmann::json record;
  record["time"] = IsoUtc(now);
  record["event"] = name;
  nlohmann::json params = nlohmann::json::array();
  for (const AnalyticsParameter& parameter : parameters) {
    params.push_back({{"name", parameter.name}, {"value", parameter.value}});
  }
  record["params"] = std::move(params);
  // The switch is recorded with the event and doesn't filter it.
  record["collection_enabled"] = m_collectionEnabled;
  record["session"] = m_session;
  if (!m_userId.empty()) record["user_id"] = m_userId;
  if (!m_userProperties.empty()) record["user_properties"] = m_userProperties;
  // Texts from the game may hold anything; invalid UTF-8 is replaced, not thrown.
  WriteLine(record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void JsonlAnalytics::WriteLine(const std::string& line) {
  if (!m_path.empty() && m_writable && !m_openTried) {
    m_openTried = true;
    std::error_code ec;
    // The error code keeps this call from throwing on a filesystem error; a missing directory then
    // shows up as a failed open below.
    std::filesystem::create_directories(std::filesystem::path(m_path).parent_path(), ec);
    m_file.open(m_path, std::ios::app | std::ios::binary);
    if (!m_file.is_open()) {
      m_writable = false;
      Log::Warn("analytics: cannot write " + m_path + "; events are kept in memory");
    }
  }
  if (!m_path.empty() && m_writable) {
    m_file << line << '\n';
    m_file.flush();
    // Checked after the flush, so buffered write errors count too. On failure this line joins the
    // queue, and m_writable stays false, so later lines skip the file.
    if (m_file) {
      StorageSync::FileDone();
      return;
    }
    m_writable = false;
    Log::Warn("analytics: writing " + m_path + " failed; events are kept in memory");
  }
  ++m_unwrittenCount;
  m_unwritten.push_back(line);
  // The count keeps growing while the queue is capped: after 10,001 unwritten events it reads
  // 10,001, and the oldest line has been dropped.
  if (m_unwritten.size() > kMaxKeptInMemory) m_unwritten.pop_front();
}

void JsonlAnalytics::SetDependencyStatus(DependencyStatus status) {
  std::lock_guard lock(m_mutex);
  m_dependencyStatus = status;
}

size_t JsonlAnalytics::EventCount() const {
  std::lock_guard lock(m_mutex);
  return m_eventCount;
}

size_t JsonlAnalytics::UnwrittenCount() const {
  std::lock_guard lock(m_mutex);
  return m_unwrittenCount;
}

std::vector<std::string> JsonlAnalytics::UnwrittenLines() const {
  std::lock_guard lock(m_mutex);
  // Returns a copy made under the lock, so callers can read it while other threads log.
  return {m_unwritten.begin(), m_unwritten.end()};
}

bool JsonlAnalytics::CollectionEnabled() const {
  std::lock_guard lock(m_mutex);
  return m_collectionEnabled;
}

std::string JsonlAnalytics::UserId() const {
  std::lock_guard lock(m_mutex);
  return m_userId;
}

std::map<std::string, std::string> JsonlAnalytics::UserProperties() const {
  std::lock_guard lock(m_mutex);
  return m_userProperties;
}

int64_t JsonlAnalytics::SessionTimeoutSeconds() const {
  std::lock_guard lock(m_mutex);
  // Exact, since the timeout is stored as a whole number of seconds times 1000.
  return m_sessionTimeoutMs / 1000;
}
