#pragma once
// The frame on the screen, kept as the commands that drew it, so the next
// frame repaints only what differs from it.
//
// Draw() compares the next frame's commands (FrameRecorder.h) with the shown
// ones, drawable by drawable: a command that changed, appeared or went damages
// the pixels it covered and covers (conservative bounds: rotation, rounding
// and a pixel or two of margin); a drawable that moved in the draw order
// damages all of its own. The damage is joined into a few rectangles
// (DamageRegion.h). Each one is filled with the background and every command
// that meets it is played again, clipped to it, so the result equals a whole
// redraw pixel for pixel; a rectangle an opaque picture covers starts from
// that picture (or opaque fill), without the fill and what lies under it.
// When one covers the whole output, the renderer hears of it
// (Renderer::OutputCovered) as the frame starts to: what it hides need not be
// held. A picture the renderer resamples comes out other
// when clipped, so a rectangle that cuts one grows to hold all of it.
// Where one drawable keeps changing over still ones, the pixels under it are
// kept aside (StillLayers.h): a rectangle inside such a layer starts from them
// and plays only that drawable and what lies above it.
//
// The whole frame is drawn instead on the first frame, after Forget() (a
// resized window), when the target cannot keep its pixels between frames
// (`partial` false: a GL back buffer), when the background or the output
// changed, when the renderer dropped a picture a command may use
// (Renderer::PictureGeneration), and when the damage would cover more than
// half the output.
//
// Lifecycle: owned by the Engine; one Draw() per drawn frame, main thread only.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/DamageRegion.h"
#include "engine/FrameRecorder.h"
#include "engine/StillLayers.h"

class RetainedFrame {
 public:
  struct Repaint {
    bool whole = false;            // the whole output was drawn
    std::vector<PixelRect> areas;  // otherwise only these (none: nothing changed)
    size_t restored = 0;           // of them, started from kept still pixels (StillLayers.h)
    size_t kept = 0;               // of them, filled a new layer on the way
  };

  // Draws `next` on `target`; `next` becomes the shown frame (and `next` is
  // left holding what was shown before, for the recorder to reuse).
  const Repaint& Draw(FrameCommands& next, Renderer& target, Color background, bool partial);
  // The next Draw draws the whole frame.
  void Forget() {
    m_valid = false;
    m_covered = false;
    m_still.Clear();
  }
  // Draws the shown frame again, whole (tests hold it against one drawn in parts).
  void RedrawWhole(Renderer& target);

 private:
  struct Key {
    const void* key;
    uint32_t part;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return std::hash<const void*>()(k.key) ^ (static_cast<size_t>(k.part) * 0x9e3779b97f4a7c15ull);
    }
  };
  struct Bounds {
    std::vector<PixelRect> command;  // each command's pixels
    std::vector<PixelRect> cover;    // each command: the pixels it overwrites, whatever is under them
    std::vector<PixelRect> group;    // each group's: the union of its commands'
  };

  // Diffs `next` against the shown frame into m_damage; false when the whole
  // frame must be drawn.
  bool Diff(const FrameCommands& next, Renderer& target);
  void Measure(const FrameCommands& frame, size_t group, size_t command, Renderer& target);
  void FinishGroupBounds(const FrameCommands& frame, size_t group);
  // Adds damage a drawable made: its group's index in the next frame and in the shown one (-1: none).
  void Damage(const PixelRect& r, int next, int shown);
  void DamageGroup(const FrameCommands& frame, const Bounds& bounds, size_t group, int next, int shown);
  int FindShown(const DrawGroup& g);
  // Widens the damage until no resampled picture is cut by it.
  void GrowOverResampled(const FrameCommands& frame, Renderer& target);
  // The last command of the next frame that overwrites the whole output
  // (all before it are hidden); 0 for none.
  size_t CoveredBelow() const;
  // Makes the new pictures Measure found ready (Renderer::Preload).
  void Preload(const FrameCommands& frame, Renderer& target);
  // Draws every command; with their bounds, as one area the output's size
  // (`inBands`: in bands of it, DrawAreaInBands).
  void DrawAll(const FrameCommands& frame, const Bounds* bounds, Renderer& target, Color background,
               bool inBands = true);
  // How an area's repaint starts: from a layer's pixels, then its top and
  // what lies above; or from scratch, filling a new layer on the way.
  struct AreaStart {
    StillLayers::Layer* from = nullptr;
    StillLayers::Layer* keep = nullptr;
  };
  // The last opaque command that covers all of an area: all drawn before it is hidden.
  struct Covered {
    bool found = false;
    size_t group = 0;
    uint32_t command = 0;
  };
  static Covered Cover(const FrameCommands& frame, const Bounds& bounds, const PixelRect& area);
  void DrawArea(const FrameCommands& frame, const Bounds& bounds, const PixelRect& area, Renderer& target,
                Color background, const Covered& cover, AreaStart start);
  // An area drawn from scratch, a band of rows at a time where it is large
  // and nothing in it is resampled when clipped: every drawable of a band
  // then blends onto rows still in the processor's cache, where the whole
  // area's rows would have gone back to memory between one drawable and the
  // next (the board pulsing after a pass repaints most of the output); as the
  // renderer asks (Renderer::AreaBandPixels).
  void DrawAreaInBands(const FrameCommands& frame, const Bounds& bounds, const PixelRect& area, Renderer& target,
                       Color background);
  // Widens the areas a new layer will be made for (StillLayers::kMargin).
  void PlanStill(const FrameCommands& frame, Renderer& target);
  void DrawAreas(const FrameCommands& frame, Renderer& target, Color background);

  FrameCommands m_shown;
  Bounds m_shownBounds, m_nextBounds;
  bool m_valid = false;
  bool m_covered = false;  // the shown frame's output is hidden whole under one opaque command
  Color m_background;
  PixelRect m_output;
  uint64_t m_generation = 0;

  // Scratch of one Diff.
  std::unordered_map<Key, int, KeyHash> m_shownIndex;
  bool m_indexBuilt = false;
  size_t m_cursor = 0;
  std::vector<uint8_t> m_shownMatched;
  std::vector<std::pair<int, int>> m_pairs;  // (next group, shown group) in next order
  std::vector<int> m_lis;
  DamageRegion m_damage;
  std::vector<size_t> m_preload;  // the new sprites Measure found
  size_t m_hidden = 0;  // the next frame's commands before this one are hidden (CoveredBelow)
  std::vector<StillLayers::Change> m_changes;
  bool m_comparable = false;
  Repaint m_repaint;

  StillLayers m_still;
  bool m_keeping = true;  // false once the output could not be read back
};
