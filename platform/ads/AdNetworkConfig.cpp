/*
 * Reads the ad network's settings from JSON text, from a file or from a command-line list of
 * key=value pairs. Both formats end in SetField, which holds the range checks, so a setting obeys
 * the same limits wherever it comes from; OverrideValue first turns command-line text into the
 * JSON value a file would hold. Parse and ApplyOverrides work on a copy and assign it only when
 * every entry was accepted, so an error leaves the caller's config as it was.
 */
#include "platform/ads/AdNetworkConfig.h"

#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/ConfigFile.h"
#include "engine/JsonExcerpt.h"

namespace {

using nlohmann::json;

constexpr double kMaxSeconds = 600.0;  // a ten-minute ad is a typo, not a setting

// Stores `value` into the field `key`; returns the reason when it doesn't fit.
std::string SetField(const std::string& key, const json& value, AdNetworkConfig& config) {
  // Shared by the plain time settings: checks the range, stores the value, and returns an empty
  // string for success.
  auto seconds = [&](double& field) -> std::string {
    if (!value.is_number() || value.get<double>() < 0.0 || value.get<double>() > kMaxSeconds)
      return "must be a number of seconds from 0 to 600 (got " + JsonExcerpt(value) + ")";
    field = value.get<double>();
    return {};
  };
  if (key == "fill") {
    if (!value.is_number() || value.get<double>() < 0.0 || value.get<double>() > 1.0)
      return "must be a number from 0 to 1 (got " + JsonExcerpt(value) + ")";
    config.fill = value.get<double>();
    return {};
  }
  if (key == "latency") return seconds(config.latency);
  if (key == "latency_jitter") return seconds(config.latencyJitter);
  if (key == "close_delay") return seconds(config.closeDelay);
  if (key == "watch_time") return seconds(config.watchTime);
  if (key == "error_code") {
    if (!value.is_number_integer() || value.get<int64_t>() < 0 || value.get<int64_t>() > 99)
      return "must be a whole number from 0 to 99 (got " + JsonExcerpt(value) + ")";
    config.errorCode = value.get<int>();
    return {};
  }
  if (key == "error_message") {
    if (!value.is_string() || value.get<std::string>().empty())
      return "must be a non-empty text (got " + JsonExcerpt(value) + ")";
    config.errorMessage = value.get<std::string>();
    return {};
  }
  // Three kinds of value choose the mode: null is Default, false is Off, and a number is After
  // with that many seconds. `true` is refused, as it gives no time.
  if (key == "auto_close") {
    if (value.is_null()) {
      config.autoClose = AdNetworkConfig::AutoClose::Default;
    } else if (value.is_boolean() && !value.get<bool>()) {
      config.autoClose = AdNetworkConfig::AutoClose::Off;
    } else if (value.is_number() && value.get<double>() >= 0.0 && value.get<double>() <= kMaxSeconds) {
      config.autoClose = AdNetworkConfig::AutoClose::After;
      config.autoCloseAfter = value.get<double>();
    } else {
      return "must be null, false or a number of seconds from 0 to 600 (got " + JsonExcerpt(value) + ")";
    }
    return {};
  }
  if (key == "seed") {
    if (value.is_number_unsigned()) {
      config.seed = value.get<uint64_t>();
      return {};
    }
    // Catches a non-negative number held as a signed integer, such as "+5" from the command line,
    // which OverrideValue stores as signed.
    if (value.is_number_integer() && value.get<int64_t>() >= 0) {
      config.seed = static_cast<uint64_t>(value.get<int64_t>());
      return {};
    }
    return "must be a whole number from 0 up (got " + JsonExcerpt(value) + ")";
  }
  return "is not a setting of the ad network (known: fill, latency, latency_jitter, error_code, "
         "error_message, close_delay, watch_time, auto_close, seed)";
}

// A command-line value as the JSON value the file would hold.
json OverrideValue(const std::string& key, const std::string& text) {
  // Kept as text whatever it looks like; otherwise a message such as "42" would become a number
  // and be refused.
  if (key == "error_message") return text;
  if (key == "auto_close") {
    if (text == "off" || text == "false") return false;
    if (text == "default" || text == "null") return nullptr;
  }
  if (text == "true") return true;
  if (text == "false") return false;
  // Tries unsigned, signed, then floating point, and accepts a reading only if it uses up the
  // whole text. "0.5" stops both integer readings at the dot and becomes a double; "5s" fits none
  // and stays text.
  if (!text.empty()) {
    errno = 0;
    char* end = nullptr;
    // strtoull accepts a minus sign and wraps the result to a huge number, so signed text goes
    // straight to strtoll.
    if (text[0] != '-' && text[0] != '+') {
      unsigned long long whole = std::strtoull(text.c_str(), &end, 10);
      if (errno == 0 && *end == '\0') return static_cast<uint64_t>(whole);
    }
    // The strto functions set errno on overflow but don't clear it on success, so it is reset
    // before each try.
    errno = 0;
    long long signedWhole = std::strtoll(text.c_str(), &end, 10);
    if (errno == 0 && *end == '\0') return static_cast<int64_t>(signedWhole);
    errno = 0;
    double number = std::strtod(text.c_str(), &end);
    // "inf" and "nan" are valid to strtod but have no JSON number, so they stay text.
    if (errno == 0 && *end == '\0' && std::isfinite(number)) return number;
  }
  return text;
}

// Strips spaces and tabs at both ends; text made only of them gives an empty string.
std::string Trim(std::string_view text) {
  size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return {};
  size_t end = text.find_last_not_of(" \t");
  return std::string(text.substr(begin, end - begin + 1));
}

}  // namespace

// An explicit setting wins over the run mode. Only Default looks at `headless`: 0 seconds there,
// no value otherwise.
std::optional<double> AdNetworkConfig::AutoCloseFor(bool headless) const {
  switch (autoClose) {
    case AutoClose::Off: return std::nullopt;
    case AutoClose::After: return autoCloseAfter;
    case AutoClose::Default: break;
  }
  if (headless) return 0.0;
  return std::nullopt;
}

bool AdNetworkConfig::Parse(std::string_view jsonText, const std::string& fileName, AdNetworkConfig& config,
                            std::string& error) {
  json root;
  if (!ConfigFile::ParseObject(jsonText, fileName, "settings", root, error)) return false;
  AdNetworkConfig result = config;
  for (const auto& [key, value] : root.items()) {
    std::string reason = SetField(key, value, result);
    if (!reason.empty()) {
      error = fileName + ": field \"" + key + "\" " + reason;
      return false;
    }
  }
  config = result;
  return true;
}

bool AdNetworkConfig::LoadFile(const std::string& path, AdNetworkConfig& config, std::string& error) {
  std::string text;
  // Parse runs only if the read succeeded; the path serves as the file name in its messages.
  return ConfigFile::Read(path, text, error) && Parse(text, path, config, error);
}

bool AdNetworkConfig::ApplyOverrides(std::string_view overrides, AdNetworkConfig& config, std::string& error) {
  AdNetworkConfig result = config;
  size_t start = 0;
  // `<=` lets an empty item after a trailing comma be seen: in "fill=0.5," the next start is 9,
  // equal to the size, and the empty item is reported.
  while (start <= overrides.size()) {
    size_t comma = overrides.find(',', start);
    std::string_view item = overrides.substr(start, comma == std::string_view::npos ? std::string_view::npos
                                                                                : comma - start);
    // Splits at the first '=', so a value may contain more of them, but not a comma, which ends
    // the item.
    size_t equals = item.find('=');
    if (equals == std::string_view::npos) {
      std::string shown = Trim(item);
      error = shown.empty() ? "--ads: empty setting (expected key=value, separated by commas)"
                            : "--ads: \"" + shown + "\" is not key=value";
      return false;
    }
    std::string key = Trim(item.substr(0, equals));
    std::string text = Trim(item.substr(equals + 1));
    // Items apply in order, so a key given twice keeps its last value.
    std::string reason = SetField(key, OverrideValue(key, text), result);
    if (!reason.empty()) {
      error = "--ads: key \"" + key + "\" " + reason;
      return false;
    }
    // Needed before the step below: npos + 1 wraps to 0 and would start the list over.
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  config = result;
  return true;
}
