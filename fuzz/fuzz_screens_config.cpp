// assets/config/screens.json through ScreensConfig::Parse. A refusal is a
// false return with a message naming the file (Current() turns it into the
// AssetError that stops the run); Parse itself throws nothing, so any
// exception is a finding, and so is an accepted file with a number outside
// its range, a pack without its card colour, or a NUL byte.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "AcceptedJson.h"
#include "FuzzCheck.h"
#include "game/screens/ScreensConfig.h"

namespace {
bool Within(float v, float lo, float hi) { return v >= lo && v <= hi; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ScreensConfig config;
  std::string error;
  if (!ScreensConfig::Parse(text, ScreensConfig::kFile, config, error)) {
    FUZZ_CHECK(error.rfind(std::string(ScreensConfig::kFile) + ": ", 0) == 0, "a refusal that does not name the file");
    return 0;
  }
  CheckAcceptedJsonText(text);
  FUZZ_CHECK(Within(config.hoverLighten, 0, 1) && Within(config.pressShade, 0, 1), "a shade outside 0..1");
  FUZZ_CHECK(Within(config.hoverScale, 0.5f, 2) && Within(config.pressScale, 0.5f, 2), "a scale outside 0.5..2");
  FUZZ_CHECK(!config.storePage.empty() && !config.invite.empty(), "an empty store page or invitation");
  for (const PackInfo& pack : PackInfo::All())
    FUZZ_CHECK(config.packColors.count(pack.color) == 1, "a pack without its card colour");
  return 0;
}
