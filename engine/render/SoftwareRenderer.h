#pragma once
// Draws with SDL's software renderer (a window's own pixels, the headless
// frame). Every raster and copy is a lockable texture, and one drawn one to
// one is blended (or copied) by our own blend from the texture's pixels
// (TintedBlend.h, PlainBlend.h), straight into the output surface: nothing is
// held twice. One resized is stretched first by our own stretch, SDL's
// pixels, a band of rows at a time (LinearStretch.h), unless the clip or the
// output's edge cuts it: SDL cuts a resized picture with proportions of its
// own. A translucent rectangle is blended by our own fill. Without an output
// surface (SetOutputSurface) everything is SDL's to draw. The repaint reads
// and writes the output surface's rows (ReadPixels, WritePixels).
#include <optional>
#include <string>
#include <vector>

#include "engine/render/SdlRenderer.h"
#include "engine/sdl/LinearStretch.h"

class SoftwareRenderer : public SdlRenderer {
 public:
  explicit SoftwareRenderer(SDL_Renderer* renderer, const std::optional<std::string>& cacheDir = std::nullopt);

  void DrawSprite(const std::string& sprite, Vec2 centre, Vec2 size, float rotationDeg, Color tint, float fill,
                  bool opaque) override;
  void DrawRect(const RectF& rect, Color c) override;
  bool ResamplesWhenClipped(const std::string& sprite, Vec2 centre, Vec2 size, float rotationDeg, Color tint,
                            float fill) override;
  bool ReadPixels(const PixelRect& area, uint32_t* into) override;
  void WritePixels(const PixelRect& area, const uint32_t* from, int stride) override;
  // A quarter of a MiB of rows at a time: each picture blended onto them
  // finds them in the cache.
  long long AreaBandPixels() const override { return 64 * 1024; }

 private:
  // The most pixels a tinted picture is stretched into at a time (a band of its rows).
  static constexpr int kStretchPixels = 128 * 128;
  // Blends a picture, tinted or not, one to one, straight into the output
  // surface, pixel for pixel as SDL would; `opaque`: copies it, untinted;
  // false when it is SDL's to draw (no surface, untinted where SDL's blitter
  // is not known, a tinted copy, a texture that can't be locked or isn't
  // alpha blended).
  bool BlendCopy(SDL_Texture* texture, const SDL_Rect& dst, Color tint, bool opaque = false);
  // Blends the `src` part of a picture, tinted or not, stretched to `dst` as
  // SDL stretches it (LinearStretch.h), into the output surface; false when
  // it is SDL's to draw (not StretchesItself). A clip cuts it as it cuts the
  // picture drawn whole.
  bool BlendStretched(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst, Color tint);
  // Whether BlendStretched draws `texture` resized to `dst` with `tint`:
  // smoothly resized, onto a surface our blend for that tint blends onto (an
  // untinted one set to blend), wholly on the output.
  bool StretchesItself(SDL_Texture* texture, const SDL_Rect& dst, Color tint) const;

  LinearStretch m_stretch;
  std::vector<uint32_t> m_stretched;  // a band of a tinted picture stretched, before it is blended
  // The picture m_stretched holds whole, if it does: the raster (while no
  // raster has gone since: m_pictureGeneration), the part of it, the size.
  struct Stretched {
    SDL_Texture* texture = nullptr;
    SDL_Rect src{};
    int w = 0, h = 0;
    uint64_t generation = 0;
    bool operator==(const Stretched& o) const {
      return texture == o.texture && SDL_RectEquals(&src, &o.src) && w == o.w && h == o.h && generation == o.generation;
    }
  };
  Stretched m_stretchedOf;
};
