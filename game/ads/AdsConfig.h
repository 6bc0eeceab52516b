#pragma once
// The ad manager's switches and ad unit ids, as a designer sets them in
// assets/config/ads.json. Read once at start-up; the controllers read these
// fields when they start.
//
// Unit choice: in test mode every request uses the one test unit of its kind
// (bannerId ... appOpenAdId); otherwise the live unit of its kind, indexed by
// priority slot where it is a list. The controllers index interstitialAdIDS
// and rewardedVideoAdIDS by slots 0..2 and rewardedInterstitialAdIDS by 0, so
// the loader insists on that many entries. Fields marked "not read" are kept
// for the phone builds and the file's completeness.
//
// The file holds one object with exactly these fields (each required but
// minFullScreenGapSeconds, none unknown, so a misspelt switch is an error,
// not a silent default).
#include <string>
#include <string_view>
#include <vector>

struct AdsConfig {
  static constexpr size_t kPrioritySlots = 3;

  bool test_Ads = false;
  bool bannerAd = false;
  bool adaptiveBannerAd = false;
  bool smartBannerAd = false;
  bool bannerTop = false;
  bool interstitialAd = false;
  bool interstitialVideoAd = false;
  bool appOpenAd = false;
  bool rewardedInterstitialVideoAd = false;
  bool nativeAdvancedAd = false;       // not read
  bool nativeAdvancedVideoAd = false;  // not read
  bool rewardVideoAd = false;

  // Live units (Android).
  std::string appIdLiveAndroid;  // not read
  std::string bannerAdIDS;
  std::vector<std::string> interstitialAdIDS;          // slots 0, 1, 2
  std::vector<std::string> rewardedInterstitialAdIDS;  // entry 0
  std::vector<std::string> rewardedVideoAdIDS;         // slots 0, 1, 2
  std::string nativeAdvancedAdIDS;                     // not read
  std::string appOpenAdIDS;

  // Live units (iOS): not read.
  std::string appIdLiveIOS;
  std::string bannerAdiosIDS;
  std::vector<std::string> interstitialiosAdIDS;
  std::vector<std::string> rewardedVideoiosAdIDS;
  std::string nativeAdvancediosAdIDS;
  std::string appOpeniosAdIDS;

  // Test units.
  std::string AppId;  // not read
  std::string bannerId;
  std::string interstitialId;  // all three slots in test mode
  std::string interstitialVideoId;  // not read
  std::string rewardedinterstitialVideoId;
  std::string rewardedVideoId;  // all three slots in test mode
  std::string nativeAdvancedId;       // not read
  std::string nativeAdvancedVideoId;  // not read
  std::string appOpenAdId;

  // The least time, in seconds of the game's clock, from a full-screen ad's
  // close to the next interstitial or app-open ad (0 to 3600). The one
  // optional field: left out, it is 0, no gap.
  double minFullScreenGapSeconds = 0;

  // Each returns false with a message naming the file and the field, and
  // leaves `config` untouched, on any error.
  static bool LoadFile(const std::string& path, AdsConfig& config, std::string& error);
  static bool Parse(std::string_view jsonText, const std::string& fileName, AdsConfig& config, std::string& error);
};
