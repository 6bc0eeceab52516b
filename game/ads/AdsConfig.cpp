/*
 * Turns the JSON text of the ad settings into an AdsConfig. A table ties each required key to a
 * struct member, and the member's type picks the check its value must pass. Parse works on a copy
 * of the caller's config: first the table's keys, then the optional gap, then a sweep for keys
 * that neither covers. The first problem ends the parse with a message, and only a parse that gets
 * through all three steps moves the copy into place.
 */
#include "game/ads/AdsConfig.h"

#include <cerrno>
#include <cmath>
#include <set>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/ConfigFile.h"
#include "engine/JsonExcerpt.h"

namespace {

using nlohmann::json;
using Member = std::variant<bool AdsConfig::*, std::string AdsConfig::*, std::vector<std::string> AdsConfig::*>;

// The pointer type held in `member` selects the JSON kind that Set accepts, so a row needs no type
// tag. A minEntries of 0 lets an empty list through; flags and texts ignore it.
struct Field {
  const char* name;
  Member member;
  size_t minEntries = 0;  // lists the controllers index
};

// A row makes its key both required and known, so a new setting needs its row and its entry in the
// file together. Row order decides which of several mistakes is reported.
const Field kFields[] = {
    {"test_Ads", &AdsConfig::test_Ads},
    {"bannerAd", &AdsConfig::bannerAd},
    {"adaptiveBannerAd", &AdsConfig::adaptiveBannerAd},
    {"smartBannerAd", &AdsConfig::smartBannerAd},
    {"bannerTop", &AdsConfig::bannerTop},
    {"interstitialAd", &AdsConfig::interstitialAd},
    {"interstitialVideoAd", &AdsConfig::interstitialVideoAd},
    {"appOpenAd", &AdsConfig::appOpenAd},
    {"rewardedInterstitialVideoAd", &AdsConfig::rewardedInterstitialVideoAd},
    {"nativeAdvancedAd", &AdsConfig::nativeAdvancedAd},
    {"nativeAdvancedVideoAd", &AdsConfig::nativeAdvancedVideoAd},
    {"rewardVideoAd", &AdsConfig::rewardVideoAd},
    {"appIdLiveAndroid", &AdsConfig::appIdLiveAndroid},
    {"bannerAdIDS", &AdsConfig::bannerAdIDS},
    {"interstitialAdIDS", &AdsConfig::interstitialAdIDS, AdsConfig::kPrioritySlots},
    {"rewardedInterstitialAdIDS", &AdsConfig::rewardedInterstitialAdIDS, 1},
    {"rewardedVideoAdIDS", &AdsConfig::rewardedVideoAdIDS, AdsConfig::kPrioritySlots},
    {"nativeAdvancedAdIDS", &AdsConfig::nativeAdvancedAdIDS},
    {"appOpenAdIDS", &AdsConfig::appOpenAdIDS},
    {"appIdLiveIOS", &AdsConfig::appIdLiveIOS},
    {"bannerAdiosIDS", &AdsConfig::bannerAdiosIDS},
    {"interstitialiosAdIDS", &AdsConfig::interstitialiosAdIDS},
    {"rewardedVideoiosAdIDS", &AdsConfig::rewardedVideoiosAdIDS},
    {"nativeAdvancediosAdIDS", &AdsConfig::nativeAdvancediosAdIDS},
    {"appOpeniosAdIDS", &AdsConfig::appOpeniosAdIDS},
    {"AppId", &AdsConfig::AppId},
    {"bannerId", &AdsConfig::bannerId},
    {"interstitialId", &AdsConfig::interstitialId},
    {"interstitialVideoId", &AdsConfig::interstitialVideoId},
    {"rewardedinterstitialVideoId", &AdsConfig::rewardedinterstitialVideoId},
    {"rewardedVideoId", &AdsConfig::rewardedVideoId},
    {"nativeAdvancedId", &AdsConfig::nativeAdvancedId},
    {"nativeAdvancedVideoId", &AdsConfig::nativeAdvancedVideoId},
    {"appOpenAdId", &AdsConfig::appOpenAdId},
};

// Stores `value` into `field`; returns the reason when it doesn't fit.
std::string Set(const Field& field, const json& value, AdsConfig& config) {
  if (auto* flag = std::get_if<bool AdsConfig::*>(&field.member)) {
    if (!value.is_boolean()) return "must be true or false (got " + JsonExcerpt(value) + ")";
    config.*(*flag) = value.get<bool>();
    return {};
  }
  if (auto* text = std::get_if<std::string AdsConfig::*>(&field.member)) {
    if (!value.is_string()) return "must be a text (got " + JsonExcerpt(value) + ")";
    config.*(*text) = value.get<std::string>();
    return {};
  }
  // Only the list type is left here; a fourth type in Member would need its own branch above, or
  // std::get throws.
  auto list = std::get<std::vector<std::string> AdsConfig::*>(field.member);
  if (!value.is_array()) return "must be a list of texts (got " + JsonExcerpt(value) + ")";
  std::vector<std::string> entries;
  for (size_t i = 0; i < value.size(); ++i) {
    if (!value[i].is_string())
      return "entry " + std::to_string(i) + " must be a text (got " + JsonExcerpt(value[i]) + ")";
    entries.push_back(value[i].get<std::string>());
  }
  // With two ids for interstitialAdIDS, 2 < 3 and the message says it needs at least 3 entries
  // (has 2). Entries beyond the minimum are accepted and kept.
  if (entries.size() < field.minEntries) {
    return "needs at least " + std::to_string(field.minEntries) +
           (field.minEntries == 1 ? " entry" : " entries, one per priority slot,") + " (has " +
           std::to_string(entries.size()) + ")";
  }
  config.*list = std::move(entries);
  return {};
}

// The one optional key, read apart from the table: left out, it is 0.
constexpr const char* kGapKey = "minFullScreenGapSeconds";
constexpr double kMaxGapSeconds = 3600.0;  // an hour between ads is a typo, not a setting

std::string SetGap(const json& value, AdsConfig& config) {
  // The kind is tested first because get<double>() throws on a text. Both ends are allowed: 0 and
  // 3600 pass, -1 and 3600.5 don't. The message spells out the limit, so it must change along with
  // kMaxGapSeconds.
  if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0.0 ||
      value.get<double>() > kMaxGapSeconds)
    return "must be a number of seconds from 0 to 3600 (got " + JsonExcerpt(value) + ")";
  config.minFullScreenGapSeconds = value.get<double>();
  return {};
}

}  // namespace

bool AdsConfig::Parse(std::string_view jsonText, const std::string& fileName, AdsConfig& config,
                      std::string& error) {
  json root;
  if (!ConfigFile::ParseObject(jsonText, fileName, "ad settings", root, error)) return false;
  AdsConfig result = config;
  std::set<std::string> known;
  for (const Field& field : kFields) {
    known.insert(field.name);
    auto found = root.find(field.name);
    if (found == root.end()) {
      error = fileName + ": field \"" + field.name + "\" is missing";
      return false;
    }
    std::string reason = Set(field, *found, result);
    if (!reason.empty()) {
      error = fileName + ": field \"" + field.name + "\" " + reason;
      return false;
    }
  }
  known.insert(kGapKey);
  // The copy began with the caller's values, so without this reset a file that leaves the key out
  // would inherit an earlier gap.
  result.minFullScreenGapSeconds = 0;
  if (auto found = root.find(kGapKey); found != root.end()) {
    std::string reason = SetGap(*found, result);
    if (!reason.empty()) {
      error = fileName + ": field \"" + kGapKey + "\" " + reason;
      return false;
    }
  }
  // A misspelt required key has already been reported as missing by the table loop. What ends here
  // is a surplus key or a misspelling of the optional one: "minFullscreenGapSeconds" would
  // otherwise silently mean no gap.
  for (const auto& [key, value] : root.items()) {
    if (!known.count(key)) {
      error = fileName + ": field \"" + key + "\" is not an ad setting";
      return false;
    }
  }
  config = std::move(result);
  return true;
}

bool AdsConfig::LoadFile(const std::string& path, AdsConfig& config, std::string& error) {
  std::string text;
  return ConfigFile::Read(path, text, error) && Parse(text, path, config, error);
}
