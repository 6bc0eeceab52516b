/*
 * Turns ad requests, errors, sizes and enum values into short texts for log lines, and builds the
 * banner sizes the controllers choose from. Nothing here keeps state. A size built here may still
 * be unresolved, with FullWidth as its width or 0 as its height, until the network works it out
 * for its screen.
 */
#include "platform/ads/AdTypes.h"

std::string AdRequest::ToString() const {
  if (keywords.empty()) return "no keywords";
  std::string text = "keywords: ";
  for (size_t i = 0; i < keywords.size(); ++i) {
    if (i > 0) text += ", ";
    text += keywords[i];
  }
  return text;
}

std::string AdError::ToString() const {
  return "Code: " + std::to_string(code) + ", Message: " + message;
}

AdSize AdSize::Banner() { return AdSize{Type::Standard, 320, 50}; }

AdSize AdSize::SmartBanner() { return AdSize{Type::Smart, FullWidth, 50}; }

AdSize AdSize::AnchoredAdaptive(int width) {
  // The height is only known once the width is: the network works it out.
  return AdSize{Type::AnchoredAdaptive, width, 0};
}

// Leaves the height out while it is still 0: Banner() reads "standard 320x50",
// AnchoredAdaptive(FullWidth) reads "anchored adaptive full width".
std::string AdSize::ToString() const {
  const char* name = type == Type::Standard ? "standard"
                     : type == Type::Smart  ? "smart"
                                            : "anchored adaptive";
  std::string w = width == FullWidth ? std::string("full width") : std::to_string(width);
  std::string text = std::string(name) + " " + w;
  if (height > 0) {
    text += 'x';
    text += std::to_string(height);
  }
  return text;
}

const char* ToString(AdPosition position) { return position == AdPosition::Top ? "top" : "bottom"; }

const char* ToString(AppState state) {
  return state == AppState::Background ? "Background" : "Foreground";
}

const char* ToString(ScreenOrientation orientation) {
  return orientation == ScreenOrientation::Portrait ? "portrait" : "landscape";
}

const char* ToString(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::RewardedInterstitial: return "rewarded interstitial";
    case AdFormat::AppOpen: return "app-open";
    case AdFormat::Banner: return "banner";
  }
  // Reached only by a value outside the enumerators, since each of those returns above.
  return "?";
}
