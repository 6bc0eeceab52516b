/*
 * Checks that AdsConfig accepts the shipped ads.json and rejects damaged input with a message that
 * names the file and, where one is at fault, the field. The bad-field cases each start from the
 * shipped JSON and change a single setting, so they depend on that file being valid, which the
 * first test establishes.
 */
#include "game/ads/AdsConfig.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

const char* kShipped = AQ_ASSETS_DIR "/config/ads.json";

// Parses without going through AdsConfig, so cases can edit the raw JSON. A missing file makes
// parse throw, which fails the calling test.
nlohmann::json ShippedJson() {
  std::ifstream in(kShipped);
  return nlohmann::json::parse(in);
}

TEST(AdsConfig, ShippedFileLoadsInTestModeWithTheMainAdsOn) {
  AdsConfig config;
  std::string error;
  // ASSERT stops the test here on failure, since the checks below would only read defaults.
  ASSERT_TRUE(AdsConfig::LoadFile(kShipped, config, error)) << error;
  EXPECT_TRUE(config.test_Ads);
  EXPECT_TRUE(config.interstitialAd && config.rewardVideoAd && config.rewardedInterstitialVideoAd &&
              config.appOpenAd && config.bannerAd);
  EXPECT_FALSE(config.bannerTop);
  // Each priority slot has its own live unit.
  EXPECT_EQ(std::set<std::string>(config.interstitialAdIDS.begin(), config.interstitialAdIDS.end()).size(), 3u);
  // A set drops duplicates, so three list entries of which two are equal would give 2 here.
  EXPECT_EQ(std::set<std::string>(config.rewardedVideoAdIDS.begin(), config.rewardedVideoAdIDS.end()).size(), 3u);
  for (const std::string* unit : {&config.bannerId, &config.interstitialId, &config.rewardedVideoId,
                                  &config.rewardedinterstitialVideoId, &config.appOpenAdId, &config.bannerAdIDS,
                                  &config.appOpenAdIDS, &config.rewardedInterstitialAdIDS[0]}) {
    EXPECT_FALSE(unit->empty());
  }
}

// One damaged setting. The expected text is searched for anywhere in the message, so a case may
// leave out the file name, as all but the first do.
struct BadField {
  const char* field;
  const char* value;  // JSON, or nullptr to remove the field
  const char* expected;
};

TEST(AdsConfig, BadFieldNamesTheFileAndTheField) {
  // Entry numbers in messages count from 0: in ["a", 2, "c"] the number is entry 1. The last case
  // adds an unknown key, which must be refused and not ignored, so that a misspelt setting is
  // noticed.
  const BadField cases[] = {
      {"bannerAd", nullptr, "ads.json: field \"bannerAd\" is missing"},
      {"test_Ads", R"("yes")", "field \"test_Ads\" must be true or false"},
      {"bannerId", "5", "field \"bannerId\" must be a text"},
      {"interstitialAdIDS", R"(["a", "b"])", "field \"interstitialAdIDS\" needs at least 3 entries"},
      {"rewardedVideoAdIDS", R"(["a"])", "field \"rewardedVideoAdIDS\" needs at least 3 entries"},
      {"rewardedInterstitialAdIDS", "[]", "field \"rewardedInterstitialAdIDS\" needs at least 1 entry"},
      {"interstitialAdIDS", R"(["a", 2, "c"])", "field \"interstitialAdIDS\" entry 1 must be a text"},
      {"appOpenAdIDS", R"(["a"])", "field \"appOpenAdIDS\" must be a text"},
      {"interstitialiosAdIDS", R"("a")", "field \"interstitialiosAdIDS\" must be a list"},
      {"bannerAdd", "true", "field \"bannerAdd\" is not an ad setting"},
  };
  for (const BadField& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + (c.value ? c.value : "(removed)"));
    // A fresh copy for each case, so the damage of one does not carry over to the next.
    nlohmann::json json = ShippedJson();
    if (c.value) {
      // The value is parsed as JSON, so a text needs its own quotes: "yes" with quotes is a text,
      // while 5 is a number. Assigning replaces an existing field or adds a new one.
      json[c.field] = nlohmann::json::parse(c.value);
    } else {
      json.erase(c.field);
    }
    AdsConfig config;
    // A marker to show that a failed Parse leaves the caller's config untouched; a partial write
    // would replace it with the value from the file.
    config.bannerId = "kept";
    std::string error;
    EXPECT_FALSE(AdsConfig::Parse(json.dump(), "assets/config/ads.json", config, error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_EQ(config.bannerId, "kept");
  }
}

TEST(AdsConfig, UnreadableOrMalformedFileIsNamed) {
  AdsConfig config;
  std::string error;
  EXPECT_FALSE(AdsConfig::LoadFile("/nonexistent/ads.json", config, error));
  // rfind with position 0 tests for a prefix. Only the start is fixed, so the detail that may
  // follow is free to vary.
  EXPECT_EQ(error.rfind("/nonexistent/ads.json: cannot be read", 0), 0u) << error;
  // The word tru is not a JSON literal, so this fails as syntax before any field can be checked.
  EXPECT_FALSE(AdsConfig::Parse("{\"test_Ads\": tru}", "ads.json", config, error));
  EXPECT_EQ(error.rfind("ads.json: not valid JSON: ", 0), 0u) << error;
}

}  // namespace
