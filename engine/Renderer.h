#pragma once
// What drawables need from a backend. All coordinates are canvas units
// (720 x 1280, origin top-left, y down); the backend maps them to real pixels
// and rasterises SVG pictures for the real size, so they stay crisp.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/Math.h"

enum class TextAlign { Left, Center, Right };

struct TextStyle {
  float size = 32;  // canvas units (pixel height at 720 x 1280)
  bool bold = false;
  Color color{1, 1, 1, 1};
  TextAlign align = TextAlign::Center;
  bool operator==(const TextStyle&) const = default;
};

// A picture turned by a whole number of these steps may be drawn from a turned
// copy made once (SDL's software renderer turns a picture anew on every draw):
// what spins on its own, as particles do, turns in such steps.
inline constexpr float kTurnStepDeg = 6.f;

class Renderer {
 public:
  virtual ~Renderer() = default;

  virtual void Clear(Color c) = 0;
  // Draws `sprite` (an SVG under assets/svg, by name without extension) into the
  // rectangle of size `size` centred at `centre`, turned by `rotationDeg`
  // counter-clockwise. `fill` < 1 draws only the left part (a filling bar).
  // `opaque` pictures cover what lies under them and are copied without blending.
  virtual void DrawSprite(const std::string& sprite, Vec2 centre, Vec2 size, float rotationDeg, Color tint,
                          float fill = 1.f, bool opaque = false) = 0;
  virtual void DrawRect(const RectF& rect, Color c) = 0;
  // Text anchored at `anchor`: its vertical middle, and its left, centre or
  // right by the style's alignment.
  virtual void DrawText(const std::string& text, Vec2 anchor, const TextStyle& style) = 0;
  virtual Vec2 MeasureText(const std::string& text, const TextStyle& style) = 0;
  virtual void SetClip(std::optional<RectF> clip) = 0;
  // Where the output is wider or taller than the 9:16 canvas, what fills the
  // bars beside it: this picture (by name, as DrawSprite takes it) over the
  // whole output, softened and dimmed; "" (the default) for black.
  virtual void SetLetterbox(const std::string& /*sprite*/) {}
  // Makes a sprite ready to draw at `size` (canvas units): throws what drawing
  // it would throw (AssetError for a missing or broken picture).
  virtual void Preload(const std::string& /*sprite*/, Vec2 /*size*/) {}
  // As Preload, for a sprite the frame hides whole (under a full-screen
  // cover): what it throws is the same, but it need not be held.
  virtual void PreloadHidden(const std::string& sprite, Vec2 size) { Preload(sprite, size); }

  // --- repainting part of a frame (RetainedFrame.h) ---
  // The output's size in pixels (nothing where there is no output).
  virtual PixelRect Output() const { return {}; }
  // The output pixels a canvas rectangle touches, rounded outwards.
  virtual PixelRect PixelsOf(const RectF& /*canvas*/) const { return {}; }
  // Whether this sprite, drawn clipped, comes out other than the same part of
  // it drawn whole: the picture is resampled to its size in a way a clip changes.
  virtual bool ResamplesWhenClipped(const std::string& /*sprite*/, Vec2 /*centre*/, Vec2 /*size*/,
                                    float /*rotationDeg*/, Color /*tint*/, float /*fill*/) {
    return false;
  }
  // Whether everything this picture draws lies inside the circle its square
  // box holds (a round glow, a star in one): turned, it stays inside that box.
  virtual bool TurnsInsideItsBox(const std::string& /*sprite*/) { return false; }
  // The output pixels this sprite overwrites whatever lies under them (an
  // opaque picture copied without blending); none for any other.
  virtual PixelRect OpaquePixels(const std::string& /*sprite*/, Vec2 /*centre*/, Vec2 /*size*/,
                                 float /*rotationDeg*/, Color /*tint*/, float /*fill*/, bool /*opaque*/) {
    return {};
  }
  // The output pixels DrawRect(rect, c) overwrites whatever lies under them
  // (an opaque colour); none for any other.
  virtual PixelRect OpaqueRectPixels(const RectF& /*rect*/, Color /*c*/) { return {}; }
  // The frame about to be drawn hides the whole output under one opaque
  // command (a full-screen ad), and the last one drawn did not: what lies
  // under it is not shown, and its pictures may be let go once it is drawn.
  virtual void OutputCovered() {}
  // From now on nothing is drawn outside `area` (output pixels; every clip is
  // narrowed to it); none: the whole output again.
  virtual void BeginArea(std::optional<PixelRect> /*area*/) {}
  // The most pixels of a large area repainted at a time, a band of its rows
  // (RetainedFrame): a renderer whose drawables each pass over the pixels in
  // memory draws them while the band's rows are still in the cache; 0: an
  // area is drawn whole.
  virtual long long AreaBandPixels() const { return 0; }
  // Fills the area begun as Clear(background) fills the whole output.
  virtual void ClearArea(Color /*background*/) {}
  // Copies the output's pixels in `area` (inside the output) into `into`, row
  // by row, one value a pixel in the output's own format, everything drawn
  // so far included; false where the output can't be read so.
  virtual bool ReadPixels(const PixelRect& /*area*/, uint32_t* /*into*/) { return false; }
  // Puts such pixels back over `area`: `from` holds `stride` values a row.
  virtual void WritePixels(const PixelRect& /*area*/, const uint32_t* /*from*/, int /*stride*/) {}
  // Changes whenever a command drawn before could come out other than it did:
  // the output was resized, a cached picture was dropped.
  virtual uint64_t PictureGeneration() const { return 0; }

  // A scene was loaded (the engine calls it before the scene is built): what
  // the new scene does not draw may be let go once it has drawn a frame.
  virtual void SceneLoaded(const std::string& /*scene*/) {}
  // A frame has been drawn (the engine calls it after the last drawable).
  virtual void FrameDrawn() {}
  // Nothing moves on the screen: background work of a few milliseconds at
  // most (preparing pictures for other scenes). True while more is left, so
  // the caller comes back soon rather than sleeping long.
  virtual bool WarmWhileIdle() { return false; }
};

// A renderer that draws nothing (headless runs that never capture a frame).
class NullRenderer : public Renderer {
 public:
  void Clear(Color) override {}
  void DrawSprite(const std::string&, Vec2, Vec2, float, Color, float, bool) override {}
  void DrawRect(const RectF&, Color) override {}
  void DrawText(const std::string&, Vec2, const TextStyle&) override {}
  Vec2 MeasureText(const std::string& text, const TextStyle& style) override {
    return {style.size * 0.6f * static_cast<float>(text.size()), style.size};
  }
  void SetClip(std::optional<RectF>) override {}
};
