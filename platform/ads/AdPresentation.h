#pragma once
// What the engine's overlay draws for the simulated network: the full-screen
// ad on screen, and the banners. Plain copies, taken once a frame.
#include <string>

#include "platform/ads/AdTypes.h"

struct AdPresentation {
  // Frame times are sums of 1/60 s: a deadline met within this counts as met,
  // so a 2-second delay is over after exactly 120 frames.
  static constexpr double kTimeEpsilon = 1e-6;

  AdFormat format = AdFormat::Interstitial;
  std::string adUnitId;
  double elapsed = 0.0;      // seconds on screen
  double closeDelay = 0.0;   // the close button works once elapsed reaches this
  bool rewarded = false;     // rewarded and rewarded interstitial: a reward for watching to the end
  double watchTime = 0.0;    // rewarded formats: seconds to watch for the reward
  bool rewardEarned = false;
  int clicks = 0;

  bool CanClose() const { return elapsed + kTimeEpsilon >= closeDelay; }
  bool Watched() const { return rewarded && elapsed + kTimeEpsilon >= watchTime; }
  double CloseCountdown() const { return CanClose() ? 0.0 : closeDelay - elapsed; }
  double WatchRemaining() const { return !rewarded || Watched() ? 0.0 : watchTime - elapsed; }
};

struct BannerState {
  int id = 0;                // for ClickBanner / CloseBannerContent
  std::string adUnitId;
  AdSize size;               // resolved: width and height in dp
  AdPosition position = AdPosition::Bottom;
  bool loaded = false;       // a creative is there to draw
  bool visible = true;       // Show()/Hide()
  bool opened = false;       // the player tapped it; its content covers the game until closed
};
