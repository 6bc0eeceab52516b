#pragma once
// How the simulated ad network behaves: read from assets/config/adnetwork.json
// at start-up, then overridden from the command line (--ads fill=0.5,seed=3).
// The file's keys and the override keys are the same:
//
//   fill            0..1     share of loads that succeed
//   latency         seconds  time a load takes ...
//   latency_jitter  seconds  ... give or take up to this much (uniform)
//   error_code      0..99    the code of a failed load (3 no fill, 2 network, 0 internal)
//   error_message   text     its message
//   close_delay     seconds  a full-screen ad's close button works after this
//   watch_time      seconds  a rewarded ad grants its reward after this much watching
//   auto_close      null | false | seconds   null: the engine chooses (off in a
//                   window, on in headless runs); false: off; seconds: a shown
//                   full-screen ad closes by itself this long after it opened
//                   (never before its close button works)
//   seed            whole number ≥ 0, for the network's generator
//
// Every key is optional (the defaults below); an unknown key is an error, so a
// misspelt one is not silently ignored.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct AdNetworkConfig {
  enum class AutoClose { Default, Off, After };

  double fill = 0.9;
  double latency = 0.8;
  double latencyJitter = 0.4;
  int errorCode = 3;
  std::string errorMessage = "No fill";
  double closeDelay = 3.0;
  double watchTime = 10.0;
  AutoClose autoClose = AutoClose::Default;
  double autoCloseAfter = 0.0;  // with AutoClose::After
  uint64_t seed = 1;

  // The auto-close time to run with. Default: off in a window; in a headless
  // run the ad closes as soon as its close button works (so a rewarded ad
  // closes before its reward unless auto_close reaches watch_time).
  std::optional<double> AutoCloseFor(bool headless) const;

  // Each returns false with a message naming the file (or "--ads") and the
  // field, and leaves `config` untouched, on any error.
  static bool LoadFile(const std::string& path, AdNetworkConfig& config, std::string& error);
  static bool Parse(std::string_view jsonText, const std::string& fileName, AdNetworkConfig& config,
                    std::string& error);
  // "key=value,key=value"; values as in the file, auto_close also "off" or "default".
  static bool ApplyOverrides(std::string_view overrides, AdNetworkConfig& config, std::string& error);
};
