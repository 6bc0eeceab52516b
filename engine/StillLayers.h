#pragma once
// The still bottom of the frame, kept aside where something keeps changing
// above it (RetainedFrame.h).
//
// Where water sprays over the board, a few dozen drops move every frame, but
// the backdrop, the plate and the tiles under them stay as they are. A layer
// keeps the pixels of an area as the drawables below the changing one left
// them (its "top": the first drawable it does not hold). Repainting a part of
// that area then starts from those pixels, one copy, and plays only the top
// and what lies above it, in place of every drawable that meets the area.
//
// A layer is made where the same drawable was the lowest to change in an area
// two frames running (not for a one-off tap) and the area is not tiny, a little larger than the damage
// that made it, so what keeps moving stays inside it. It goes when anything
// under its top changes within its area, when its top goes, when it has not
// been used for a while, and with everything (Clear()) when the output,
// the background or the pictures change.
//
// Lifecycle: owned by RetainedFrame; Update() once per compared frame with
// that frame's changes, then Serving()/Plan() for its areas, Keep() as a new
// layer is drawn. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/FrameRecorder.h"
#include "engine/Math.h"

class StillLayers {
 public:
  static constexpr size_t kMaxLayers = 4;
  static constexpr long long kMaxPixels = 256 * 1024;  // 1 MiB of pixels at most
  static constexpr int kMargin = 16;                   // pixels a new layer reaches beyond its damage
  static constexpr int kIdleFrames = 120;              // frames unused before a layer goes
  static constexpr long long kMinPixels = 64 * 64;     // the smallest damage a layer is made for

  // Damage one drawable added: its group's index in the next frame and in the
  // shown frame (-1 where it has none).
  struct Change {
    PixelRect rect;
    int next = -1, shown = -1;
  };
  struct Key {
    const void* key = nullptr;
    uint32_t part = 0;
    bool operator==(const Key&) const = default;
  };
  struct Layer {
    Key top;
    PixelRect area;
    std::vector<uint32_t> pixels;  // area.w x area.h, row by row
    size_t topIndex = 0;           // the top's group in the frame being drawn
    int unused = 0;
  };

  void Clear();
  // Drops the layers the frame's changes spoil and finds each one's top in
  // `next`; remembers the lowest changes for the next frame's Plan.
  void Update(const std::vector<Change>& changes, const FrameCommands& next, const FrameCommands& shown);
  // The layer whose pixels start `area`, or null.
  Layer* Serving(const PixelRect& area);
  // Where no layer serves `area`: the group a new layer would stop below (its
  // top) when the same drawable was the lowest to change there in the last
  // frame too; -1 for none.
  int Plan(const PixelRect& area) const;
  // The pixels of a new layer over `area` below group `top`, to be filled by
  // the caller; replaces the layers it overlaps. Null when it would hold too many.
  Layer* Keep(const PixelRect& area, const FrameCommands& next, size_t top);

  size_t Count() const { return m_layers.size(); }
  long long Pixels() const;

 private:
  // A change as a frame drew it: its group's index then (-1: a group that
  // went) and key.
  struct Seen {
    PixelRect rect;
    int index = -1;
    Key key;
  };
  // The lowest change in `area`: null for none, and for one that went.
  static const Seen* Lowest(const std::vector<Seen>& changes, const PixelRect& area);

  std::vector<Layer> m_layers;
  std::vector<Seen> m_changes, m_lastChanges;  // this frame's, the frame before's
};
