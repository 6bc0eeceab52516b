#pragma once
// Draws the engine's canvas (720 x 1280 units) with an SDL_Renderer, scaled to
// the output's real pixel size and letterboxed. SVG pictures are rasterised at
// the size they are drawn (reused within a small size range, so pulsing tiles
// don't rasterise every frame); text is rendered with SDL_ttf and cached. A
// picture resting at a quarter turn, or copied opaque, is drawn from a copy of
// its raster made for that (RasterCopies.h).
// Used by both the window backend and the headless backend's offscreen target.
#include <SDL.h>
#include <SDL_ttf.h>

#include <list>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Renderer.h"
#include "engine/sdl/RasterCopies.h"

class SdlRenderer : public Renderer {
 public:
  explicit SdlRenderer(SDL_Renderer* renderer);
  ~SdlRenderer() override;

  // Recomputes the canvas-to-pixel mapping for the output size.
  void SetOutputSize(int width, int height);
  // The pixel format the output is drawn in, where the caller knows it
  // (opaque pictures are then copied in it).
  void SetOutputFormat(Uint32 format) { m_outputFormat = format; }
  // The surface the renderer draws into, where the caller has one (the
  // window's own pixels, the headless frame): tinted copies are blended
  // straight into it (TintedBlend.h).
  void SetOutputSurface(SDL_Surface* surface) { m_outputSurface = surface; }
  float Scale() const { return m_scale; }
  Vec2 Offset() const { return {m_offsetX, m_offsetY}; }
  // Pixel position in the output to canvas units.
  Vec2 PixelToCanvas(float px, float py) const;

  void Clear(Color c) override;
  void DrawSprite(const std::string& sprite, Vec2 centre, Vec2 size, float rotationDeg, Color tint, float fill,
                  bool opaque) override;
  void DrawRect(const RectF& rect, Color c) override;
  void DrawText(const std::string& text, Vec2 anchor, const TextStyle& style) override;
  Vec2 MeasureText(const std::string& text, const TextStyle& style) override;
  void SetClip(std::optional<RectF> clip) override;

  PixelRect Output() const override { return {0, 0, m_outW, m_outH}; }
  PixelRect PixelsOf(const RectF& canvas) const override;
  bool ResamplesWhenClipped(const std::string& sprite, Vec2 size, float rotationDeg, float fill) override;
  PixelRect OpaquePixels(const std::string& sprite, Vec2 centre, Vec2 size, float rotationDeg, Color tint, float fill,
                         bool opaque) override;
  void BeginArea(std::optional<PixelRect> area) override;
  void ClearArea(Color background) override;
  uint64_t PictureGeneration() const override { return m_pictureGeneration; }

  // Rasterises a sprite ahead of use (start-up warm-up); throws AssetError.
  void Preload(const std::string& sprite, Vec2 canvasSize) override;

 private:
  struct Raster {
    int w, h;
    SDL_Texture* texture;
  };
  struct TextEntry {
    SDL_Texture* texture;
    int w, h;
    std::list<std::string>::iterator lru;
  };
  // Where a sprite lands: the raster it is drawn from and the pixels it covers.
  struct SpriteBlit {
    SDL_Texture* texture = nullptr;
    SDL_Rect src{}, dst{};
    double angle = 0;  // clockwise degrees; 0: a straight copy
  };
  // False when it draws nothing.
  bool PlaceSprite(const std::string& sprite, Vec2 centre, Vec2 size, float rotationDeg, float fill,
                   SpriteBlit& out);
  SDL_Texture* SpriteTexture(const std::string& sprite, int w, int h, int& outW, int& outH);
  // Whether `b` may be drawn from a copy of its raster fitted to its size and
  // turned by `quarters` (a square picture at a quarter turn, or a resized one).
  bool FitsInPlace(const SpriteBlit& b, int& quarters) const;
  // Whether a clockwise `angle` is a whole number of kTurnStepDeg steps.
  static bool OnTurnStep(double angle, int& steps);
  // The copies of rasters, emptied when a raster they were made from may have gone.
  RasterCopies& Copies();
  // Blends a copy tinted straight into the output surface; false when it is
  // SDL's to draw (untinted, no surface, not a copy of ours).
  bool BlendCopy(SDL_Texture* copy, const SDL_Rect& dst, Color tint);
  // Narrows the renderer's clip to the area being repainted; false when nothing is left.
  void ApplyClip(const SDL_Rect* clip);
  // Fills the output as Clear does: the canvas with `c`, the bars around it
  // black; `clipped`: only inside the clip.
  void FillBackground(Color c, bool clipped);
  TTF_Font* Font(int pixelSize, bool bold);
  const TextEntry* TextTexture(const std::string& text, int pixelSize, bool bold);

  SDL_Renderer* m_renderer;
  RasterCopies m_copies{m_renderer};
  uint64_t m_copiesGeneration = 0;  // the picture generation they were made in
  Uint32 m_outputFormat = SDL_PIXELFORMAT_UNKNOWN;
  int m_outW = 720, m_outH = 1280;
  float m_scale = 1, m_offsetX = 0, m_offsetY = 0;
  std::unordered_map<std::string, std::string> m_svgText;
  std::unordered_map<std::string, std::vector<Raster>> m_rasters;
  std::map<std::pair<int, bool>, TTF_Font*> m_fonts;
  std::unordered_map<std::string, TextEntry> m_texts;
  std::list<std::string> m_textLru;
  uint64_t m_pictureGeneration = 0;
  std::optional<SDL_Rect> m_area;  // the part of the output being repainted
  std::optional<SDL_Rect> m_clip;  // the clip set on the renderer
  SDL_Surface* m_outputSurface = nullptr;
  bool m_clippedAway = false;      // the clip and the area do not meet: draw nothing
};
