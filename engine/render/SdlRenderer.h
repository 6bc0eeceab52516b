#pragma once
// Draws the engine's canvas (720 x 1280 units) with an SDL_Renderer, scaled to
// the output's real pixel size and letterboxed. SVG pictures are rasterised at
// the size and proportions they are drawn (reused within a small size range,
// so pulsing tiles don't rasterise every frame), so most are copied one to
// one; text is rendered with SDL_ttf and cached. A picture resting at a
// quarter turn (also at a size near its raster's), or spinning by whole
// steps, is drawn from a copy of its raster made for that (RasterCopies.h);
// one drawn at a size near its raster's, unturned, is resized as it is drawn
// (a small one is copied at its size too).
//
// This is what every SDL back end shares; how a picture or a rectangle lands
// on the output is each back end's own: SoftwareRenderer.h (SDL's software
// renderer, with blends of our own) and GlRenderer.h (SDL's accelerated
// renderer). MakeSdlRenderer.h picks the one for the renderer SDL gave.
// Used by both the window backend and the headless backend's offscreen target.
//
// Pictures come from the raster cache (engine/RasterCache.h) when it holds
// them at the exact pixel size; only a miss rasterises (SvgRaster, which loads
// SDL_image the first time) and stores the entry. Each picture's SVG is read
// once, for its bytes and their hash.
//
// Lifecycle of a texture: made on the first draw that needs it; marked with
// the scene visit (generation) it was last drawn in. SceneLoaded() starts a
// new visit; once the new scene has drawn its first frame (FrameDrawn), the
// textures of pictures and texts it did not draw are destroyed. A frame that
// hides the whole output under one opaque command starts a visit too
// (OutputCovered): what lies under a full-screen ad goes, where the raster
// cache gives it back as it shows again, and is not made while hidden
// (PreloadHidden). Nothing is held twice: the surface a texture is made from
// goes at once.
//
// Warming: the first time a picture is drawn in a visit, its canvas size is
// recorded for the scene in the cache's scene index (RasterIndex). While the
// game is idle, WarmWhileIdle() hands the pictures other scenes drew, at the
// current scale and missing from the cache, one at a time to a thread
// (RasterWarmer) that rasterises them into the cache: no texture is made for
// them. The index is written at idle moments and at the end.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/RasterCache.h"
#include "engine/RasterIndex.h"
#include "engine/Renderer.h"
#include "engine/sdl/RasterCopies.h"

class RasterWarmer;

class SdlRenderer : public Renderer {
 public:
  ~SdlRenderer() override;

  // Recomputes the canvas-to-pixel mapping for the output size.
  void SetOutputSize(int width, int height);
  // The surface the renderer draws into, where the caller has one (the
  // window's own pixels, the headless frame): the software renderer blends
  // pictures straight into it (SoftwareRenderer.h); GL has none.
  void SetOutputSurface(SDL_Surface* surface) { m_outputSurface = surface; }
  float Scale() const { return m_scale; }
  Vec2 Offset() const { return {m_offsetX, m_offsetY}; }
  // Pixel position in the output to canvas units.
  Vec2 PixelToCanvas(float px, float py) const;
  // Whether what is drawn stays as it is after Present, so the next frame may
  // repaint only what changed (GL's kept frame, GlRenderer.h). The software
  // renderer's window pixels stay too, but that is the window's to say.
  virtual bool KeepsFrame() const { return false; }
  // Shows what was drawn in the window.
  virtual void Present() { SDL_RenderPresent(m_renderer); }
  // The window's size in pixels, whatever the renderer draws into; false
  // where SDL cannot tell.
  virtual bool WindowPixels(int& width, int& height);
  // Whether `e` says what was drawn is gone: the render targets were reset
  // (SDL_RENDER_TARGETS_RESET: the kept frame's pixels), or the device
  // (SDL_RENDER_DEVICE_RESET: every texture, each made again as it is next
  // drawn). The next frame is then to be drawn whole.
  bool LostBy(const SDL_Event& e);

  void Clear(Color c) override;
  void DrawText(const std::string& text, Vec2 anchor, const TextStyle& style) override;
  Vec2 MeasureText(const std::string& text, const TextStyle& style) override;
  void SetClip(std::optional<RectF> clip) override;
  void SetLetterbox(const std::string& sprite) override;
  void SceneLoaded(const std::string& scene) override;
  void FrameDrawn() override;
  bool WarmWhileIdle() override;

  PixelRect Output() const override { return {0, 0, m_outW, m_outH}; }
  PixelRect PixelsOf(const RectF& canvas) const override;
  PixelRect OpaqueRectPixels(const RectF& rect, Color c) override;
  bool TurnsInsideItsBox(const std::string& sprite) override;
  void OutputCovered() override;
  PixelRect OpaquePixels(const std::string& sprite, Vec2 centre, Vec2 size, float rotationDeg, Color tint, float fill,
                         bool opaque) override;
  void BeginArea(std::optional<PixelRect> area) override;
  void ClearArea(Color background) override;
  uint64_t PictureGeneration() const override { return m_pictureGeneration; }

  // Rasterises a sprite ahead of use (start-up warm-up); throws AssetError.
  void Preload(const std::string& sprite, Vec2 canvasSize) override;
  // A hidden picture the raster cache holds is made only as it shows (none
  // under a full-screen ad); any other as Preload makes it.
  void PreloadHidden(const std::string& sprite, Vec2 canvasSize) override;

  // The textures alive, of pictures and of texts.
  size_t TextureCount() const;
  // The copies of rasters alive (RasterCopies.h).
  size_t CopyCount() const { return m_copies.Count(); }
  // The raster cache; null without one.
  RasterCache* Cache() { return m_cache.get(); }
  // Returns once the picture the warming thread has under way is stored.
  void FinishWarming();

 protected:
  // Only a back end is made (MakeSdlRenderer.h). `cacheDir`: the raster
  // cache's folder (an unusable one, or "": no cache, logged); none keeps no
  // cache at all, silently (tests, tools).
  explicit SdlRenderer(SDL_Renderer* renderer, const std::optional<std::string>& cacheDir = std::nullopt);

  static Uint8 ToByte(float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }
  // A picture resized to at most this many pixels is drawn from a copy at its size.
  static constexpr int kSmallCopyPixels = 32 * 32;
  // A size in canvas units as whole pixels, one at least.
  std::pair<int, int> PixelSize(Vec2 size) const {
    return {std::max(1, static_cast<int>(std::lround(size.x * m_scale))),
            std::max(1, static_cast<int>(std::lround(size.y * m_scale)))};
  }
  // Where a sprite lands: the raster it is drawn from and the pixels it covers.
  struct SpriteBlit {
    SDL_Texture* texture = nullptr;
    SDL_Rect src{}, dst{};
    double angle = 0;  // clockwise degrees; 0: a straight copy
  };
  // False when it draws nothing. `withRaster` false: only where it lands
  // (no texture, src as for a raster of the drawn size).
  bool PlaceSprite(const std::string& sprite, Vec2 centre, Vec2 size, float rotationDeg, float fill, SpriteBlit& out,
                   bool withRaster = true);
  // Whether `b` may be drawn from a copy of its raster fitted to its size and
  // turned by `quarters` (a square picture at a quarter turn, or a resized one).
  bool FitsInPlace(const SpriteBlit& b, int& quarters) const;
  // Whether a clockwise `angle` is a whole number of kTurnStepDeg steps.
  static bool OnTurnStep(double angle, int& steps);
  // The copies of rasters, emptied when a raster they were made from may have gone.
  RasterCopies& Copies();
  // What a whole or part of a sprite is drawn from: a copy fitted to its size
  // (then unturned) or its raster, or a copy turned by whole steps, centred
  // where the picture's middle is (`stepped`, drawn at `steppedDst`).
  struct CopyChoice {
    SDL_Texture* texture = nullptr;
    bool turn = false;
    SDL_Texture* stepped = nullptr;
    SDL_Rect steppedDst{};
  };
  CopyChoice ChooseCopy(const SpriteBlit& b, bool whole);
  // SDL's draw of `texture` (b's raster or a copy of it) where `b` lands,
  // tinted, copied without blending when `copy`, turned about the middle of
  // the whole picture (of `size`) when `turn`.
  void DrawBySdl(SDL_Texture* texture, const SpriteBlit& b, Vec2 size, Color tint, bool whole, bool copy, bool turn);
  // SDL's draw of a copy turned by steps, at `dst`, tinted.
  void DrawSteppedBySdl(SDL_Texture* stepped, const SDL_Rect& dst, Color tint);
  // The output has a new size (SetOutputSize), or its textures were lost (DeviceLost).
  virtual void OutputChanged() {}

  SDL_Renderer* m_renderer;
  int m_outW = 720, m_outH = 1280;
  float m_scale = 1, m_offsetX = 0, m_offsetY = 0;
  uint64_t m_pictureGeneration = 0;
  std::optional<SDL_Rect> m_clip;  // the clip set on the renderer
  SDL_Surface* m_outputSurface = nullptr;
  bool m_clippedAway = false;  // the clip and the area do not meet: draw nothing

 private:
  static constexpr uint64_t kNever = ~uint64_t{0};
  struct Raster {
    int w, h;
    SDL_Texture* texture;
    uint64_t drawnIn;  // the scene visit it was last drawn in
  };
  struct TextEntry {
    SDL_Texture* texture;
    int w, h;
    std::list<std::string>::iterator lru;
    uint64_t drawnIn;
  };
  struct Picture {
    std::string svg;
    uint64_t hash;  // of the SVG's bytes: the cache key's content hash
    bool sizable;   // rasterised at any size asked for (SvgRaster::SizedTo)
  };
  // The picture's SVG, read once; throws AssetError.
  const Picture& PictureOf(const std::string& sprite);
  Raster& SpriteRaster(const std::string& sprite, int w, int h);
  // A raster within 20% of w x h is drawn for it: a pulse doesn't re-rasterise.
  static bool Reusable(const Raster& r, int w, int h) {
    return r.w >= w * 0.8f && r.w <= w * 1.25f && r.h >= h * 0.8f && r.h <= h * 1.25f;
  }
  bool HasRaster(const std::string& sprite, int w, int h) const;
  // Whether the raster cache holds the picture as MakeTexture would take it.
  bool Cached(const std::string& sprite, int w, int h);
  // A new scene visit: what the next frame does not draw goes once it is drawn.
  void StartVisit();
  // The raster a draw at `size` (canvas units, w x h pixels) uses, marked as
  // drawn in this scene visit and recorded in the scene index.
  Raster& UsedRaster(const std::string& sprite, Vec2 size, int w, int h);
  // From the cache, else rasterised (and stored); throws AssetError.
  SDL_Texture* MakeTexture(const std::string& sprite, int w, int h);
  void ReleaseUndrawn();
  void ReleaseAll();
  std::string IndexPath() const;
  // Narrows the renderer's clip to the area being repainted; false when nothing is left.
  void ApplyClip(const SDL_Rect* clip);
  // Fills the output as Clear does: the canvas with `c`, the bars around it
  // black; `clipped`: only inside the clip.
  void FillBackground(Color c, bool clipped);
  // The bars' picture, made when first drawn at this output size; null for none.
  SDL_Texture* LetterboxTexture();
  TTF_Font* Font(int pixelSize, bool bold);
  const TextEntry* TextTexture(const std::string& text, int pixelSize, bool bold);

  RasterCopies m_copies{m_renderer};
  uint64_t m_copiesGeneration = 0;  // the picture generation they were made in
  std::unordered_map<std::string, Picture> m_pictures;
  std::unordered_map<std::string, bool> m_insideCircle;  // TurnsInsideItsBox, by picture
  std::unordered_map<std::string, std::vector<Raster>> m_rasters;
  struct FontFace {
    TTF_Font* font = nullptr;
    int px = 0;  // the size it is set to
  };
  std::map<bool, FontFace> m_fonts;  // by weight: bold or not
  // Text sizes by the text textures' key: pixel width and height.
  std::unordered_map<std::string, std::pair<int, int>> m_measures;
  std::unordered_map<std::string, TextEntry> m_texts;
  std::list<std::string> m_textLru;
  std::optional<SDL_Rect> m_area;  // the part of the output being repainted
  std::string m_letterbox;         // the bars' picture, "" for black
  SDL_Texture* m_letterboxTexture = nullptr;
  SDL_FRect m_letterboxRect{};

  std::string m_scene;
  uint64_t m_generation = 0;
  bool m_releasePending = false;

  std::unique_ptr<RasterCache> m_cache;
  RasterIndex m_index;
  bool m_indexLoaded = false;
  std::unordered_set<std::string> m_warmChecked;  // pixel sizes of pictures looked at, this scale
  bool m_warmedAll = false;                       // and said so in the log
  std::unique_ptr<RasterWarmer> m_warmer;         // goes before the cache it stores in
};
