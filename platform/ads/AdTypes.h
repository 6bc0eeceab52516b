#pragma once
// The plain values that travel between the game's ad controllers and an ad SDK:
// requests, errors, paid values, rewards, banner sizes and positions, and the
// SDK-wide settings. They carry no behaviour of the network that serves them.
#include <cstdint>
#include <string>
#include <vector>

// What the controllers ask for. An empty request is the usual one; the legacy
// controller adds one keyword for targeting.
struct AdRequest {
  std::vector<std::string> keywords;

  static AdRequest Empty() { return {}; }
  static AdRequest WithKeyword(std::string keyword) { return AdRequest{{std::move(keyword)}}; }
  std::string ToString() const;  // "no keywords" or "keywords: a, b"
};

// A load or show failure. Load codes follow the common SDK numbering.
struct AdError {
  static constexpr int kInternalError = 0;
  static constexpr int kInvalidRequest = 1;
  static constexpr int kNetworkError = 2;
  static constexpr int kNoFill = 3;
  // Show failures.
  static constexpr int kAdReused = 10;        // the object was already shown once
  static constexpr int kAdNotReady = 11;      // nothing loaded (yet)
  static constexpr int kAnotherAdShowing = 12;

  int code = kInternalError;
  std::string message;

  // The text form the handlers log: "Code: 3, Message: No fill".
  std::string ToString() const;
};

// Revenue reported for one impression; value in micros of the currency.
struct AdValue {
  std::string currencyCode;
  int64_t value = 0;
};

struct Reward {
  std::string type;
  double amount = 0.0;
};

enum class AdPosition { Top, Bottom };

enum class ScreenOrientation { Portrait, Landscape };

enum class AppState { Background, Foreground };

// Which kind of ad an object is; used in log lines and by the overlay.
enum class AdFormat { Interstitial, Rewarded, RewardedInterstitial, AppOpen, Banner };

// A banner size as the controllers choose it. Widths and heights are in
// density-independent pixels (dp); the network resolves FullWidth and the
// adaptive height against its screen width.
struct AdSize {
  enum class Type { Standard, Smart, AnchoredAdaptive };
  static constexpr int FullWidth = -1;

  Type type = Type::Standard;
  int width = 320;
  int height = 50;

  static AdSize Banner();                                          // 320 x 50
  static AdSize SmartBanner();                                     // full width x 50
  // The adaptive size for the current orientation at this width (FullWidth: the screen's).
  static AdSize AnchoredAdaptive(int width);
  std::string ToString() const;
};

// Child-directed treatment: the game leaves the tag unspecified.
enum class TagForChildDirectedTreatment { Unspecified, False, True };

struct RequestConfiguration {
  TagForChildDirectedTreatment tagForChildDirectedTreatment = TagForChildDirectedTreatment::Unspecified;
};

// Handed to the Initialize completion.
struct InitializationStatus {
  bool ready = true;
  std::string description;
};

const char* ToString(AdPosition position);
const char* ToString(AppState state);
const char* ToString(AdFormat format);
const char* ToString(ScreenOrientation orientation);
