// assets/config/ads.json through AdsConfig::Parse. A refusal is a false
// return with a message naming the file; Parse throws nothing, so any
// exception is a finding, and so is an accepted file whose unit lists are
// shorter than the controllers index, whose gap between full-screen ads is
// not a number of seconds from 0 to 3600, or that holds a NUL byte.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "AcceptedJson.h"
#include "FuzzCheck.h"
#include "game/ads/AdsConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  AdsConfig config;
  std::string error;
  if (!AdsConfig::Parse(text, "ads.json", config, error)) {
    FUZZ_CHECK(error.rfind("ads.json: ", 0) == 0, "a refusal that does not name the file");
    return 0;
  }
  CheckAcceptedJsonText(text);
  FUZZ_CHECK(config.interstitialAdIDS.size() >= AdsConfig::kPrioritySlots, "too few interstitial units");
  FUZZ_CHECK(config.rewardedVideoAdIDS.size() >= AdsConfig::kPrioritySlots, "too few rewarded units");
  FUZZ_CHECK(!config.rewardedInterstitialAdIDS.empty(), "no rewarded interstitial unit");
  FUZZ_CHECK(std::isfinite(config.minFullScreenGapSeconds) && config.minFullScreenGapSeconds >= 0 &&
                 config.minFullScreenGapSeconds <= 3600,
             "a gap between full-screen ads out of range");
  return 0;
}
