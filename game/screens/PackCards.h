#pragma once
// The pack screen's cards, one a pack in table order under the top bar: each
// named after its pack's key, in its palette colour, with the pack's title,
// a "Count" label and a progress bar (WorldSelection fills both at its Start)
// and a play icon; pressing one calls WorldSelection::Go for its pack. While
// the cards fit above the banner's strip they stand on the canvas; when there
// are more, they go into a scroll view whose foot is the strip's top, laid
// out the same, so the first ones stay where they would be.
//
// Lifecycle: built once by the pack screen's builder, before its Start.
#include <span>

#include "game/levels/PackInfo.h"

class GameObject;
class ScrollView;
class WorldSelection;

namespace PackCards {

inline constexpr float kFirstY = 345;  // the first card's centre, canvas units up from the middle
inline constexpr float kPitch = 232;   // from one card's centre to the next
inline constexpr float kHeight = 200;

// The cards of `packs` on `canvas`; the scroll view when they needed one, else nullptr.
ScrollView* Build(GameObject* canvas, WorldSelection* controller, std::span<const PackInfo> packs);

}  // namespace PackCards
