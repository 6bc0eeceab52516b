// The command line of `aqueduct`: the input is its arguments, separated by
// NUL bytes (as the kernel hands them over), then, as the app does on start-up,
// the --ads text applied to the ad network's settings. Neither step throws or
// exits: a bad argument comes back as an error text, so any exception is a
// finding, and so is an accepted value outside the range its option allows.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "app/CommandLine.h"
#include "platform/ads/AdNetworkConfig.h"

namespace {
constexpr size_t kMaxArgs = 64;  // more only repeats what a few options already reach
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args{"aqueduct"};
  std::string arg;
  for (size_t i = 0; i < size && args.size() < kMaxArgs; ++i) {
    if (data[i] == '\0') {
      args.push_back(std::move(arg));
      arg.clear();
    } else {
      arg += static_cast<char>(data[i]);
    }
  }
  if (size > 0 && args.size() < kMaxArgs) args.push_back(std::move(arg));
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  CommandLine c = CommandLine::Parse(static_cast<int>(args.size()), argv.data());
  if (!c.error.empty()) return 0;
  FUZZ_CHECK(c.frames >= -1 && c.frames <= 100000000, "--frames out of range");
  FUZZ_CHECK(c.level >= 0, "a level below 1");
  FUZZ_CHECK(c.scale >= 0.25f && c.scale <= 4.f, "--scale out of range");
  FUZZ_CHECK((c.windowWidth == 0) == (c.windowHeight == 0), "half a window size");
  if (c.ads.empty()) return 0;
  AdNetworkConfig ads;
  std::string error;
  if (!AdNetworkConfig::ApplyOverrides(c.ads, ads, error))
    FUZZ_CHECK(error.rfind("--ads: ", 0) == 0, "a refusal that does not name --ads");
  return 0;
}
