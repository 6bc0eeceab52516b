#pragma once
// The strip along the bottom of every screen that is kept for the banner:
// nothing the player needs lies in it, whether or not a banner has loaded, so
// nothing moves when one arrives. When none shows, the screen's own backdrop
// fills it.
//
// As tall as the tallest banner the ad switches can ask for across the
// canvas' 360 dp: the anchored adaptive banner is 56 dp there (50 dp at
// 320 dp, growing with the width); the standard and smart banners are 50 dp.
#include "engine/Engine.h"
#include "engine/Math.h"
#include "game/ads/AdOverlay.h"

namespace BannerStrip {

inline constexpr float kHeightDp = 56.f;
inline constexpr float kHeight = kHeightDp * AdOverlay::kCanvasPerDp;  // canvas units
// Where the strip begins, canvas units from the top of the screen.
inline constexpr float kTop = Engine::kCanvasHeight - kHeight;
// The same edge for UI objects (canvas units from the middle, y up).
inline constexpr float kTopUi = kHeight - Engine::kCanvasHeight / 2;

// The screen above the strip, canvas units (origin top-left, y down).
inline constexpr RectF Above() { return {0, 0, Engine::kCanvasWidth, kTop}; }

}  // namespace BannerStrip
