// The simulated ad network's settings, both ways the game takes them: the
// input as assets/config/adnetwork.json (AdNetworkConfig::Parse) and as the
// text of `--ads key=value,...` (ApplyOverrides). Both refuse with a false
// return and a message naming the file or "--ads"; neither throws, so any
// exception is a finding, and so are an accepted value outside its range and
// an accepted file with a NUL byte in it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "AcceptedJson.h"
#include "FuzzCheck.h"
#include "platform/ads/AdNetworkConfig.h"

namespace {

bool Seconds(double s) { return std::isfinite(s) && s >= 0 && s <= 600; }

void CheckSettings(const AdNetworkConfig& c) {
  FUZZ_CHECK(c.fill >= 0 && c.fill <= 1, "fill outside 0..1");
  FUZZ_CHECK(Seconds(c.latency) && Seconds(c.latencyJitter) && Seconds(c.closeDelay) && Seconds(c.watchTime),
             "a time outside 0..600 s");
  FUZZ_CHECK(c.errorCode >= 0 && c.errorCode <= 99, "error_code outside 0..99");
  FUZZ_CHECK(!c.errorMessage.empty(), "an empty error_message");
  FUZZ_CHECK(c.autoClose != AdNetworkConfig::AutoClose::After || Seconds(c.autoCloseAfter),
             "auto_close outside 0..600 s");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;

  AdNetworkConfig file;
  if (AdNetworkConfig::Parse(text, "adnetwork.json", file, error)) {
    CheckSettings(file);
    CheckAcceptedJsonText(text);
  } else {
    FUZZ_CHECK(error.rfind("adnetwork.json: ", 0) == 0, "a refusal that does not name the file");
  }

  // An --ads text comes from argv, which never holds a NUL: no such check here.
  AdNetworkConfig overridden;
  error.clear();
  if (AdNetworkConfig::ApplyOverrides(text, overridden, error))
    CheckSettings(overridden);
  else
    FUZZ_CHECK(error.rfind("--ads: ", 0) == 0, "a refusal that does not name --ads");
  return 0;
}
