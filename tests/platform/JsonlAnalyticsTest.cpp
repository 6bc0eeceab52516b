#include "platform/analytics/JsonlAnalytics.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "PlatformTestSupport.h"

namespace {

using nlohmann::json;

// Parses line by line, so an event that is cut short or mixed with another throws and fails the
// test. A missing file gives an empty list.
std::vector<json> ReadLines(const std::string& path) {
  std::vector<json> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
  return lines;
}

class JsonlAnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetQuiet(true); }

  ScratchDir dir;
  int64_t nowMs = 1709826302123;  // 2024-03-07 15:45:02.123 UTC
  // The returned function reads nowMs at the time of the call, so a test moves time by changing
  // that member. It holds a pointer to the fixture, which outlives the objects a test body
  // creates.
  JsonlAnalytics::Clock Clock() {
    return [this] { return nowMs; };
  }
};

TEST_F(JsonlAnalyticsTest, OneLinePerEventWithParamsUserAndTime) {
  JsonlAnalytics analytics(dir.Path(), Clock());
  const std::string event(AnalyticsSdk::EventAdImpression);
  const std::string content(AnalyticsSdk::ParameterContent);
  // Two parameters share one name on purpose. They are stored as an array of name and value pairs,
  // since an object would keep just one of them.
  analytics.LogEvent(event, {{content, "Level Opened: 3"}, {content, " Scene: LevelSelection"}});
  // Turning collection off does not stop the writing here; later events are merely marked with the
  // flag.
  analytics.SetAnalyticsCollectionEnabled(false);
  analytics.SetUserProperty(std::string(AnalyticsSdk::UserPropertySignUpMethod), "email");
  analytics.SetUserId("player-1");
  analytics.LogEvent("level_end", {});

  auto lines = ReadLines(analytics.Path());
  ASSERT_EQ(lines.size(), 2u);
  // The whole object is compared, so this also shows that user_id and user_properties are left out
  // while unset. The order of the keys does not matter.
  EXPECT_EQ(lines[0], json::parse(R"({"time": "2024-03-07T15:45:02.123Z", "event": "ad_impression",
      "params": [{"name": "content", "value": "Level Opened: 3"},
                 {"name": "content", "value": " Scene: LevelSelection"}],
      "collection_enabled": true, "session": 1})"));
  EXPECT_EQ(lines[1]["user_id"], "player-1");
  EXPECT_EQ(lines[1]["user_properties"], json::parse(R"({"sign_up_method": "email"})"));
  EXPECT_EQ(lines[1]["collection_enabled"], false);
  EXPECT_EQ(lines[1]["params"], json::array());
  EXPECT_EQ(analytics.Path(), dir.File("analytics.jsonl"));
}

TEST_F(JsonlAnalyticsTest, FileIsAppendedAcrossRuns) {
  {
    // The inner scope destroys the first object before the second opens the same file, as between
    // two runs of the game.
    JsonlAnalytics first(dir.Path(), Clock());
    first.LogEvent("a", {});
  }
  JsonlAnalytics second(dir.Path(), Clock());
  second.LogEvent("b", {});
  auto lines = ReadLines(dir.File("analytics.jsonl"));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1]["event"], "b");
}

TEST_F(JsonlAnalyticsTest, ANewVisitStartsAfterTheSessionTimeout) {
  JsonlAnalytics analytics(dir.Path(), Clock());
  analytics.SetSessionTimeoutDuration(0, 30, 0);
  const int64_t minute = 60 * 1000;
  // The gap is measured from the previous event, not from the session's start: the third event
  // comes 59 minutes after the first and is still in session 1. Exactly 30 minutes keeps the
  // session, and one millisecond more starts session 2.
  const int64_t gaps[] = {0, 29 * minute, 30 * minute, 30 * minute + 1, 1};
  for (int64_t gap : gaps) {
    nowMs += gap;
    analytics.LogEvent("tick", {});
  }
  std::vector<int> sessions;
  for (const json& line : ReadLines(analytics.Path())) sessions.push_back(line["session"]);
  EXPECT_EQ(sessions, (std::vector<int>{1, 1, 1, 2, 2}));
}

TEST_F(JsonlAnalyticsTest, DependencyCheckCompletesOnAWorkerWithTheConfiguredStatus) {
  for (DependencyStatus status : {DependencyStatus::Available, DependencyStatus::UnavailableMissing}) {
    SCOPED_TRACE(ToString(status));
    JsonlAnalytics analytics(dir.Path(), Clock());
    analytics.SetDependencyStatus(status);
    std::thread::id worker;
    // Starts from a status that neither case uses, so a callback that does not run cannot pass by
    // chance.
    DependencyStatus seen = DependencyStatus::UnavailableOther;
    analytics.CheckAndFixDependenciesAsync([&](DependencyStatus s) {
      worker = std::this_thread::get_id();
      seen = s;
      analytics.SetUserId("from-worker");  // the continuation may call the SDK
    });
    // The callback writes to this loop's locals by reference, so it must have finished before they
    // are read or go out of scope.
    analytics.WaitForDependencyChecks();
    // A default-made id stands for no thread, so this shows that the callback ran at all.
    EXPECT_NE(worker, std::thread::id());
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_EQ(seen, status);
    EXPECT_EQ(analytics.UserId(), "from-worker");
  }
}

TEST_F(JsonlAnalyticsTest, EventsFromManyThreadsStayWholeLines) {
  JsonlAnalytics analytics(dir.Path());
  constexpr int kThreads = 8;
  constexpr int kEvents = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEvents; ++i) {
        analytics.LogEvent("thread_" + std::to_string(t), {{"i", std::to_string(i)}});
        // Changes shared user state while other threads are logging, so the two kinds of call
        // overlap.
        analytics.SetUserProperty("last", std::to_string(i));
      }
    });
  }
  for (auto& thread : threads) thread.join();
  auto lines = ReadLines(analytics.Path());  // every line parses
  ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kEvents));
  std::vector<int> next(kThreads, 0);
  for (const json& line : lines) {
    // "thread_" has 7 characters, so "thread_3" yields 3.
    int t = std::stoi(line["event"].get<std::string>().substr(7));
    // Lines of different threads may interleave in any way, so a separate counter per thread
    // checks the order: thread 3's first line must hold "0", its next "1".
    EXPECT_EQ(line["params"][0]["value"], std::to_string(next[t]++));  // each thread's events in its order
  }
  EXPECT_EQ(analytics.EventCount(), static_cast<size_t>(kThreads * kEvents));
}

TEST_F(JsonlAnalyticsTest, UnwritableFileWarnsOnceAndKeepsEventsInMemory) {
  LogCapture log;
  // A plain file stands where a folder is needed, so the path below it cannot be created, whatever
  // rights the user has.
  std::ofstream(dir.File("not-a-dir")) << "x";
  JsonlAnalytics analytics(dir.File("not-a-dir") + "/sub", Clock());
  for (int i = 0; i < 3; ++i) analytics.LogEvent("kept", {});
  // Three failed writes give one warning, so a lasting fault does not flood the log.
  EXPECT_EQ(log.Count("warning: analytics: cannot write"), 1);
  EXPECT_EQ(analytics.UnwrittenCount(), 3u);
  auto kept = analytics.UnwrittenLines();
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(json::parse(kept[2])["event"], "kept");
}

TEST_F(JsonlAnalyticsTest, MemoryOnlyNeedsNoFileAndWarnsNothing) {
  LogCapture log;
  JsonlAnalytics analytics("", Clock());
  analytics.LogEvent("kept", {});
  EXPECT_EQ(analytics.UnwrittenCount(), 1u);
  EXPECT_FALSE(log.Has("warning"));
}

TEST_F(JsonlAnalyticsTest, BrokenTextIsWrittenNotThrown) {
  JsonlAnalytics analytics(dir.Path(), Clock());
  // The byte 0xff cannot occur in UTF-8, and the JSON library by default throws when it writes
  // such text. Reading the line back shows that it was made valid first.
  analytics.LogEvent("text", {{"content", std::string("bad \xff byte")}});
  auto lines = ReadLines(analytics.Path());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["event"], "text");
}

}  // namespace
