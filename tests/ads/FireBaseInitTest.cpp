/*
 * Starts a FireBaseInit behaviour against an analytics SDK that writes its events to a scratch
 * directory, and checks which user settings are in force once the dependency check has answered.
 * Each test waits for that check before it reads the SDK, because the settings depend on its
 * result.
 */
#include "game/ads/FireBaseInit.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "AdsTestSupport.h"

namespace {

class FireBaseInitTest : public ::testing::Test {
 protected:
  void SetUp() override { AnalyticsSdk::SetCurrent(&analytics); }
  // Unregistered before the fixture's members are destroyed, so the current SDK never points at a
  // dead object.
  void TearDown() override { AnalyticsSdk::SetCurrent(nullptr); }

  void Launch() {
    test->CreateObject("FireBase")->AddBehaviour<FireBaseInit>();
    analytics.WaitForDependencyChecks();
  }

  LogCapture log;
  ScratchDir dir;
  TestEngine test;
  // Declared after dir, whose path it takes, and so also destroyed before it.
  JsonlAnalytics analytics{dir.Path()};
};

TEST_F(FireBaseInitTest, WithItsDependenciesThereAnalyticsStartsWithTheUserSettings) {
  Launch();
  std::vector<std::string> lines;
  for (const std::string& line : log.Lines())
    if (line.find("data collection") != std::string::npos || line.find("user properties") != std::string::npos)
      lines.push_back(line.substr(line.find("] ") + 2));
  EXPECT_EQ(lines, (std::vector<std::string>{"Enabling data collection.", "Set user properties."}));
  EXPECT_TRUE(analytics.CollectionEnabled());
  EXPECT_EQ(analytics.UserId(), "uber_user_510");
  EXPECT_EQ(analytics.UserProperties().at("sign_up_method"), "Google");
  EXPECT_EQ(analytics.SessionTimeoutSeconds(), 30 * 60);

  // The settings must reach later events too: the first line of the events file is parsed to see
  // the user id and property in it.
  AdsManager::SendAnalyticsReport("Level Opened: 3", " Scene: LevelSelection", "ad_impression");
  std::ifstream in(analytics.Path());
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  nlohmann::json event = nlohmann::json::parse(line);
  EXPECT_EQ(event["user_id"], "uber_user_510");
  EXPECT_EQ(event["user_properties"]["sign_up_method"], "Google");
}

TEST_F(FireBaseInitTest, WithADependencyMissingOneErrorLineAndNoUserSettings) {
  analytics.SetDependencyStatus(DependencyStatus::UnavailableMissing);
  Launch();
  EXPECT_EQ(log.Count("error: "), 1);
  EXPECT_EQ(log.Count("Could not resolve all analytics dependencies: UnavailableMissing"), 1);
  EXPECT_EQ(log.Count("Enabling data collection."), 0);
  EXPECT_EQ(analytics.UserId(), "");
  EXPECT_TRUE(analytics.UserProperties().empty());
}

TEST_F(FireBaseInitTest, TheCheckOutlivesTheBehaviourThatStartedIt) {
  GameObject* o = test->CreateObject("FireBase");
  o->AddBehaviour<FireBaseInit>();
  // The behaviour is destroyed before the wait, so the user id has to be set without relying on
  // it.
  test->Destroy(o);
  test.Frames(1);
  analytics.WaitForDependencyChecks();
  EXPECT_EQ(analytics.UserId(), "uber_user_510");
}

}  // namespace
