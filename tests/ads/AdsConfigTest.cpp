/*
 * Reads the shipped ads.json and altered copies of it, and checks which are accepted, what the
 * error says and that a refused parse leaves the caller's config as it was. The altered cases
 * change the shipped file in one place, so they tell something only while that file is valid
 * itself. LoadFile is tried with real paths, while Parse takes the text along with the file name
 * to use in its errors.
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

// Parsed afresh on each call, so a case can change its copy without touching the next one's. If
// the file can't be opened, parse throws and the test fails there.
nlohmann::json ShippedJson() {
  std::ifstream in(kShipped);
  return nlohmann::json::parse(in);
}

TEST(AdsConfig, ShippedFileLoadsInTestModeWithTheMainAdsOn) {
  AdsConfig config;
  std::string error;
  ASSERT_TRUE(AdsConfig::LoadFile(kShipped, config, error)) << error;
  EXPECT_TRUE(config.test_Ads);
  EXPECT_TRUE(config.interstitialAd && config.rewardVideoAd && config.rewardedInterstitialVideoAd &&
              config.appOpenAd && config.bannerAd);
  EXPECT_FALSE(config.bannerTop);
  EXPECT_EQ(config.minFullScreenGapSeconds, 30);
  // Each priority slot has its own live unit.
  EXPECT_EQ(std::set<std::string>(config.interstitialAdIDS.begin(), config.interstitialAdIDS.end()).size(), 3u);
  EXPECT_EQ(std::set<std::string>(config.rewardedVideoAdIDS.begin(), config.rewardedVideoAdIDS.end()).size(), 3u);
  // These units only have to be filled in; unlike the priority lists above, they are not checked
  // for being distinct.
  for (const std::string* unit : {&config.bannerId, &config.interstitialId, &config.rewardedVideoId,
                                  &config.rewardedinterstitialVideoId, &config.appOpenAdId, &config.bannerAdIDS,
                                  &config.appOpenAdIDS, &config.rewardedInterstitialAdIDS[0]}) {
    EXPECT_FALSE(unit->empty());
  }
}

// expected is a part of the error text, not the whole of it, so a case may leave out the file
// name.
struct BadField {
  const char* field;
  const char* value;  // JSON, or nullptr to remove the field
  const char* expected;
};

TEST(AdsConfig, BadFieldNamesTheFileAndTheField) {
  // Covers a missing field, wrong types, lists that are too short, a wrong entry inside a list and
  // an unknown key. Entries are counted from 0: in ["a", 2, "c"] the number is entry 1. The
  // unknown key is refused although every real field is still there.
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
    nlohmann::json json = ShippedJson();
    if (c.value) {
      json[c.field] = nlohmann::json::parse(c.value);
    } else {
      json.erase(c.field);
    }
    AdsConfig config;
    // A marker to show that a failed Parse writes nothing. In most cases bannerId itself is valid
    // in the text, so filling the config field by field before the error was found would overwrite
    // it.
    config.bannerId = "kept";
    std::string error;
    EXPECT_FALSE(AdsConfig::Parse(json.dump(), "assets/config/ads.json", config, error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_EQ(config.bannerId, "kept");
  }
}

struct GapCase {
  const char* value;     // JSON text, or nullptr for the key left out
  double seconds;        // what is read, when the value is taken
  std::string expected;  // the error, when it is refused
};

// The one optional key: left out or 0 keeps full-screen ads as they always
// were; anything but a plain number of seconds up to an hour is refused.
TEST(AdsConfig, TheGapBetweenFullScreenAdsIsOptionalAndOnlyAPlainNumberOfSeconds) {
  const std::string refused = "ads.json: field \"minFullScreenGapSeconds\" must be a number of seconds from 0 to 3600";
  // 1e400 already fails in the JSON parser, before the range check, so its error carries the
  // parser's words instead of the refused text.
  const std::string tooBig = "ads.json: not valid JSON: number overflow parsing '1e400'";
  // The limits belong to the range: 0 and 3600 are taken, -1 and 3601 are not.
  const GapCase cases[] = {
      {nullptr, 0, ""},
      {"0", 0, ""},
      {"30", 30, ""},
      {"2.5", 2.5, ""},
      {"3600", 3600, ""},
      {"-1", 0, refused + " (got -1)"},
      {R"("x")", 0, refused + " (got \"x\")"},
      {"1e400", 0, tooBig},
      {"3601", 0, refused + " (got 3601)"},
      {"true", 0, refused + " (got true)"},
  };
  for (const GapCase& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(left out)");
    nlohmann::json json = ShippedJson();
    // The shipped file sets this key, so it is removed first; otherwise the left-out case would
    // still have it and the others would hold it twice.
    json.erase("minFullScreenGapSeconds");
    // The dump starts with a brace, so text put in at index 1 becomes the first member, as in
    // {"minFullScreenGapSeconds": 30, and so on.
    std::string text = json.dump();
    // Spliced in as written: 1e400 is no double, so it cannot go through a json value.
    if (c.value) text.insert(1, std::string("\"minFullScreenGapSeconds\": ") + c.value + ", ");
    AdsConfig config;
    // 7 is neither the default nor a value in the table. A left-out key must therefore really set
    // 0, and a refused one must leave the 7 alone.
    config.minFullScreenGapSeconds = 7;
    std::string error;
    const bool read = AdsConfig::Parse(text, "assets/config/ads.json", config, error);
    if (c.expected.empty()) {
      EXPECT_TRUE(read) << error;
      EXPECT_EQ(config.minFullScreenGapSeconds, c.seconds);
    } else {
      EXPECT_FALSE(read);
      EXPECT_NE(error.find(c.expected), std::string::npos) << error;
      EXPECT_EQ(config.minFullScreenGapSeconds, 7);
    }
  }
}

TEST(AdsConfig, UnreadableOrMalformedFileIsNamed) {
  AdsConfig config;
  std::string error;
  EXPECT_FALSE(AdsConfig::LoadFile("/nonexistent/ads.json", config, error));
  // rfind with position 0 checks that the error begins with this text; whatever follows it is left
  // open.
  EXPECT_EQ(error.rfind("/nonexistent/ads.json: cannot be read", 0), 0u) << error;
  EXPECT_FALSE(AdsConfig::Parse("{\"test_Ads\": tru}", "ads.json", config, error));
  EXPECT_EQ(error.rfind("ads.json: not valid JSON: ", 0), 0u) << error;
}

}  // namespace
