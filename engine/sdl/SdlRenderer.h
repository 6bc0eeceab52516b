#pragma once
// Draws the engine's canvas (720 x 1280 units) with an SDL_Renderer, scaled to
// the output's real pixel size and letterboxed. SVG pictures are rasterised at
// the size they are drawn (reused within a small size range, so pulsing tiles
// don't rasterise every frame); text is rendered with SDL_ttf and cached.
// Used by both the window backend and the headless backend's offscreen target.
#include <SDL.h>
#include <SDL_ttf.h>

#include <list>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Renderer.h"

class SdlRenderer : public Renderer {
 public:
  explicit SdlRenderer(SDL_Renderer* renderer);
  ~SdlRenderer() override;

  // Recomputes the canvas-to-pixel mapping for the output size.
  void SetOutputSize(int width, int height);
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

  // Rasterises a sprite ahead of use (start-up warm-up); throws AssetError.
  void Preload(const std::string& sprite, Vec2 canvasSize);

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
  SDL_Texture* SpriteTexture(const std::string& sprite, int w, int h, int& outW, int& outH);
  TTF_Font* Font(int pixelSize, bool bold);
  const TextEntry* TextTexture(const std::string& text, int pixelSize, bool bold);

  SDL_Renderer* m_renderer;
  int m_outW = 720, m_outH = 1280;
  float m_scale = 1, m_offsetX = 0, m_offsetY = 0;
  std::unordered_map<std::string, std::string> m_svgText;
  std::unordered_map<std::string, std::vector<Raster>> m_rasters;
  std::map<std::pair<int, bool>, TTF_Font*> m_fonts;
  std::unordered_map<std::string, TextEntry> m_texts;
  std::list<std::string> m_textLru;
};
