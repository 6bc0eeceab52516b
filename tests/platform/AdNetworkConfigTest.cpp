/*
 * Checks how the ad network settings are read from a JSON file and from command-line overrides.
 * LoadFile and Parse take JSON, while ApplyOverrides takes key=value pairs separated by commas;
 * they report failure by returning false and filling an error text that names the source and the
 * setting. The cases pin two rules: a wrong setting is refused with a precise message, and a
 * refused input leaves the config as it was. A table of bad inputs, shared in form by both
 * sources, drives the failure tests.
 */
#include "platform/ads/AdNetworkConfig.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AdNetworkConfig, ShippedFileLoads) {
  AdNetworkConfig config;
  std::string error;
  // The macro must expand to a string literal, since the path is formed by joining adjacent
  // literals.
  ASSERT_TRUE(AdNetworkConfig::LoadFile(AQ_ASSETS_DIR "/config/adnetwork.json", config, error)) << error;
  EXPECT_GT(config.fill, 0.0);
  EXPECT_EQ(config.autoClose, AdNetworkConfig::AutoClose::Default);  // the engine decides per mode
}

// Serves both tables of bad input. In the override test the json member holds a key=value text
// instead of JSON.
struct BadFile {
  const char* json;
  const char* expected;  // part of the error
};

TEST(AdNetworkConfig, BadFileNamesTheFileAndTheField) {
  const BadFile cases[] = {
      {R"({"fill": 1.5})", "adnetwork.json: field \"fill\" must be a number from 0 to 1 (got 1.5)"},
      {R"({"fill": "high"})", "field \"fill\" must be a number"},
      {R"({"latency": -1})", "field \"latency\" must be a number of seconds"},
      {R"({"latency_jitter": 900})", "field \"latency_jitter\""},
      {R"({"error_code": 2.5})", "field \"error_code\" must be a whole number"},
      {R"({"error_message": ""})", "field \"error_message\" must be a non-empty text"},
      {R"({"close_delay": null})", "field \"close_delay\""},
      {R"({"watch_time": true})", "field \"watch_time\""},
      {R"({"auto_close": true})", "field \"auto_close\" must be null, false or a number"},
      {R"({"seed": -3})", "field \"seed\" must be a whole number"},
      {R"({"seed": 1.5})", "field \"seed\""},
      {R"({"fil": 0.5})", "field \"fil\" is not a setting"},
      {R"([1, 2])", "adnetwork.json: must hold one JSON object"},
      {R"({"fill": 0.5,)", "adnetwork.json: not valid JSON: "},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.json);
    AdNetworkConfig config;
    // A marker value. The case with 1.5 shows that a bad number is not stored before it is
    // checked, and the broken JSON that a fill read on the way is not kept.
    config.fill = 0.25;
    std::string error;
    EXPECT_FALSE(AdNetworkConfig::Parse(c.json, "assets/config/adnetwork.json", config, error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_EQ(config.fill, 0.25);  // untouched
  }
}

TEST(AdNetworkConfig, MissingFileNamesThePath) {
  AdNetworkConfig config;
  std::string error;
  EXPECT_FALSE(AdNetworkConfig::LoadFile("/nonexistent/adnetwork.json", config, error));
  // rfind with position 0 can match only at the start, so the message has to begin with the path.
  EXPECT_EQ(error.rfind("/nonexistent/adnetwork.json: cannot be read", 0), 0u) << error;
}

TEST(AdNetworkConfig, FileSetsEveryField) {
  AdNetworkConfig config;
  std::string error;
  ASSERT_TRUE(AdNetworkConfig::Parse(R"({"fill": 0.5, "latency": 2, "latency_jitter": 0.25, "error_code": 2,
      "error_message": "Network error", "close_delay": 4, "watch_time": 12, "auto_close": 6, "seed": 99})",
                                     "a.json", config, error))
      << error;
  EXPECT_EQ(config.fill, 0.5);
  EXPECT_EQ(config.latency, 2.0);
  EXPECT_EQ(config.latencyJitter, 0.25);
  EXPECT_EQ(config.errorCode, 2);
  EXPECT_EQ(config.errorMessage, "Network error");
  EXPECT_EQ(config.closeDelay, 4.0);
  EXPECT_EQ(config.watchTime, 12.0);
  // A number in auto_close is the delay that AutoCloseFor returns.
  EXPECT_EQ(config.AutoCloseFor(false), 6.0);
  EXPECT_EQ(config.seed, 99u);
}

TEST(AdNetworkConfig, OverridesFromTheCommandLine) {
  // One config is used throughout, so later overrides are laid over the earlier ones.
  AdNetworkConfig config;
  std::string error;
  ASSERT_TRUE(AdNetworkConfig::ApplyOverrides("fill=0.5,latency=0.8,seed=3", config, error)) << error;
  EXPECT_EQ(config.fill, 0.5);
  EXPECT_EQ(config.latency, 0.8);
  EXPECT_EQ(config.seed, 3u);

  // Spaces around keys and values are trimmed, but the one inside "Network error" is kept.
  ASSERT_TRUE(AdNetworkConfig::ApplyOverrides(" error_code = 2 , error_message=Network error", config, error));
  EXPECT_EQ(config.errorCode, 2);
  EXPECT_EQ(config.errorMessage, "Network error");

  ASSERT_TRUE(AdNetworkConfig::ApplyOverrides("auto_close=2.5", config, error));
  EXPECT_EQ(config.AutoCloseFor(false), 2.5);
  ASSERT_TRUE(AdNetworkConfig::ApplyOverrides("auto_close=off", config, error));
  // "off" gives no delay at all, which is different from a delay of zero.
  EXPECT_EQ(config.AutoCloseFor(true), std::nullopt);
  ASSERT_TRUE(AdNetworkConfig::ApplyOverrides("auto_close=default", config, error));
  // "default" hands the choice back to the mode passed in, and for true that is to close after 0
  // seconds.
  EXPECT_EQ(config.AutoCloseFor(true), 0.0);
}

TEST(AdNetworkConfig, BadOverrideNamesTheKey) {
  // The list is split at commas, so a trailing comma leaves an empty setting behind it, and that
  // is an error rather than being skipped.
  const BadFile cases[] = {
      {"fil=0.5", "--ads: key \"fil\" is not a setting"},
      {"fill=abc", "--ads: key \"fill\" must be a number from 0 to 1 (got \"abc\")"},
      // Not UTF-8 (a shell passes any bytes): quoted with U+FFFD, not thrown out of the parser.
      {"fill=\xff", "--ads: key \"fill\" must be a number from 0 to 1 (got \"\xef\xbf\xbd\")"},
      {"fill=2", "--ads: key \"fill\""},
      {"seed=-1", "--ads: key \"seed\""},
      {"seed=1.5", "--ads: key \"seed\""},
      {"latency=nan", "--ads: key \"latency\""},
      {"error_code=3,latency", "--ads: \"latency\" is not key=value"},
      {"fill=0.5,", "--ads: empty setting"},
      {"", "--ads: empty setting"},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.json);
    AdNetworkConfig config;
    config.fill = 0.25;
    config.errorCode = 1;
    std::string error;
    EXPECT_FALSE(AdNetworkConfig::ApplyOverrides(c.json, config, error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    // In "error_code=3,latency" the first pair is valid and the second is not. The error code must
    // still be 1 afterwards, so the whole list has to be checked before anything reaches the
    // config.
    EXPECT_EQ(config.fill, 0.25);  // nothing applied, not even the good part
    EXPECT_EQ(config.errorCode, 1);
  }
}

}  // namespace
