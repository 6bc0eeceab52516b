#include "engine/render/SdlRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/Assets.h"
#include "engine/FreedMemory.h"
#include "engine/Hash64.h"
#include "engine/Log.h"
#include "engine/sdl/RasterWarmer.h"
#include "engine/sdl/SvgRaster.h"

namespace {
constexpr size_t kMaxRastersPerSprite = 6;
constexpr double kWarmCheckSeconds = 0.002;  // of looking for the next picture to warm, per idle call
constexpr size_t kMaxTexts = 2048;
const char* kFontRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kFontBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const std::optional<std::string>& cacheDir) : m_renderer(renderer) {
  SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
  if (cacheDir) m_cache = std::make_unique<RasterCache>(*cacheDir);
}

SdlRenderer::~SdlRenderer() {
  m_warmer.reset();  // lets the picture under way finish
  if (m_cache && m_cache->Usable() && m_index.Changed()) {
    if (!m_indexLoaded) m_index.Load(IndexPath());
    m_index.Save(IndexPath());
  }
  ReleaseAll();
  for (auto& [k, f] : m_fonts) TTF_CloseFont(f.font);
}

void SdlRenderer::ReleaseAll() {
  ++m_pictureGeneration;  // the copies made from these rasters go with them
  if (m_letterboxTexture) SDL_DestroyTexture(m_letterboxTexture);
  m_letterboxTexture = nullptr;
  for (auto& [k, list] : m_rasters)
    for (auto& r : list) SDL_DestroyTexture(r.texture);
  m_rasters.clear();
  for (auto& [k, t] : m_texts) SDL_DestroyTexture(t.texture);
  m_texts.clear();
  m_textLru.clear();
}

size_t SdlRenderer::TextureCount() const {
  size_t n = m_texts.size();
  for (auto& [k, list] : m_rasters) n += list.size();
  return n;
}

void SdlRenderer::SetOutputSize(int width, int height) {
  if (width == m_outW && height == m_outH) return;
  m_outW = std::max(1, width);
  m_outH = std::max(1, height);
  m_scale = std::min(m_outW / 720.f, m_outH / 1280.f);
  m_offsetX = (m_outW - 720.f * m_scale) / 2;
  m_offsetY = (m_outH - 1280.f * m_scale) / 2;
  ++m_pictureGeneration;
  // Everything was rasterised for the old size.
  ReleaseAll();
  m_warmChecked.clear();
  m_warmedAll = false;
  for (auto& [k, f] : m_fonts) TTF_CloseFont(f.font);
  m_fonts.clear();
  OutputChanged();
}

bool SdlRenderer::WindowPixels(int& width, int& height) {
  return SDL_GetRendererOutputSize(m_renderer, &width, &height) == 0;
}

bool SdlRenderer::LostBy(const SDL_Event& e) {
  if (e.type != SDL_RENDER_TARGETS_RESET && e.type != SDL_RENDER_DEVICE_RESET) return false;
  Log::Warn(std::string("renderer: ") + (e.type == SDL_RENDER_DEVICE_RESET ? "the device" : "the render targets") +
            " reset, the frame is drawn whole");
  if (e.type == SDL_RENDER_TARGETS_RESET) return true;
  ReleaseAll();
  m_copies.Clear();
  m_copiesGeneration = m_pictureGeneration;
  OutputChanged();
  return true;
}

Vec2 SdlRenderer::PixelToCanvas(float px, float py) const {
  return {(px - m_offsetX) / m_scale, (py - m_offsetY) / m_scale};
}

void SdlRenderer::Clear(Color c) {
  SDL_RenderSetClipRect(m_renderer, nullptr);
  m_clippedAway = false;
  FillBackground(c, false);
}

void SdlRenderer::SetLetterbox(const std::string& sprite) {
  if (sprite == m_letterbox) return;
  m_letterbox = sprite;
  if (m_letterboxTexture) SDL_DestroyTexture(m_letterboxTexture);
  m_letterboxTexture = nullptr;
}

SDL_Texture* SdlRenderer::LetterboxTexture() {
  if (m_letterbox.empty()) return nullptr;
  // The picture covers the whole output, centred, from a raster of a quarter
  // of that size: stretched smoothly it comes out soft (the bars are scenery,
  // not something to read) and costs a sixteenth of the pixels.
  const float cover = std::max(m_outW / 720.f, m_outH / 1280.f);
  m_letterboxRect = {(m_outW - 720.f * cover) / 2, (m_outH - 1280.f * cover) / 2, 720.f * cover, 1280.f * cover};
  if (!m_letterboxTexture) {
    const int w = std::max(1, static_cast<int>(std::lround(720.f * cover / 4)));
    const int h = std::max(1, static_cast<int>(std::lround(1280.f * cover / 4)));
    try {
      m_letterboxTexture = MakeTexture(m_letterbox, w, h);
    } catch (const AssetError& e) {
      Log::Error(std::string("letterbox: ") + e.what() + "; the bars stay black");
      m_letterbox.clear();
      return nullptr;
    }
    SDL_SetTextureScaleMode(m_letterboxTexture, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(m_letterboxTexture, SDL_BLENDMODE_NONE);
    // Dimmed, so the playfield stands out from its scenery.
    SDL_SetTextureColorMod(m_letterboxTexture, 150, 150, 160);
  }
  return m_letterboxTexture;
}

void SdlRenderer::FillBackground(Color c, bool clipped) {
  const bool letterboxed = m_offsetX >= 0.5f || m_offsetY >= 0.5f;
  // SDL_RenderClear ignores the clip: a clipped fill fills instead, opaque,
  // which comes out the same.
  SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
  if (letterboxed) {
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    if (SDL_Texture* bars = LetterboxTexture())
      SDL_RenderCopyF(m_renderer, bars, nullptr, &m_letterboxRect);
    else if (clipped)
      SDL_RenderFillRect(m_renderer, nullptr);
    else
      SDL_RenderClear(m_renderer);
  }
  SDL_SetRenderDrawColor(m_renderer, ToByte(c.r), ToByte(c.g), ToByte(c.b), 255);
  if (!letterboxed && !clipped) {
    SDL_RenderClear(m_renderer);
  } else if (!letterboxed) {
    SDL_RenderFillRect(m_renderer, nullptr);
  } else {
    // An opaque fill: blending a whole screen would cost more than the frame.
    SDL_FRect all{m_offsetX, m_offsetY, 720.f * m_scale, 1280.f * m_scale};
    SDL_RenderFillRectF(m_renderer, &all);
  }
  SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
}

const SdlRenderer::Picture& SdlRenderer::PictureOf(const std::string& sprite) {
  auto it = m_pictures.find(sprite);
  if (it != m_pictures.end()) return it->second;
  std::string text = Assets::ReadFile(Assets::SvgPath(sprite));
  // Refuse what is plainly not an SVG before the rasteriser sees it.
  if (text.find("<svg") == std::string::npos) throw AssetError(Assets::SvgPath(sprite), "not an SVG picture");
  const uint64_t hash = Hash64(text.data(), text.size());
  const bool sizable = SvgRaster::SizedTo(text, 1, 1).has_value();
  return m_pictures.emplace(sprite, Picture{std::move(text), hash, sizable}).first->second;
}

SDL_Texture* SdlRenderer::MakeTexture(const std::string& sprite, int w, int h) {
  const Picture& picture = PictureOf(sprite);
  const RasterKey key{sprite, w, h, picture.hash};
  SDL_Surface* surface = nullptr;
  std::optional<RasterPixels> cached;
  if (m_cache) cached = m_cache->Load(key);
  // An entry of another size was stored by a rasteriser that kept the
  // picture's own proportions: rasterised again, at the size, and replaced.
  if (cached && picture.sizable && (cached->Width() != w || cached->Height() != h)) cached.reset();
  if (cached) {
    // The entry's pixels as they are, in the layout the rasteriser returns:
    // the texture comes out the same as from a fresh rasterisation.
    surface = SDL_CreateRGBSurfaceWithFormatFrom(cached->Data(), cached->Width(), cached->Height(), 32,
                                                 cached->Width() * 4, SDL_PIXELFORMAT_RGBA32);
  } else {
    const auto started = std::chrono::steady_clock::now();
    std::string why;
    surface = SvgRaster::Rasterise(picture.svg, w, h, why);
    if (!surface) throw AssetError(Assets::SvgPath(sprite), why);
    char ms[32];
    std::snprintf(ms, sizeof ms, "%.1f ms",
                  std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    Log::Info("picture: rasterised " + sprite + " at " + std::to_string(w) + "x" + std::to_string(h) + " (" + ms + ")");
    if (m_cache)
      m_cache->Store(key, surface->w, surface->h, static_cast<const uint8_t*>(surface->pixels),
                     static_cast<size_t>(surface->pitch));
  }
  SDL_Texture* tex = surface ? RasterCopies::Upload(m_renderer, surface->pixels, surface->pitch, surface->w, surface->h,
                                                    surface->format->format, SDL_BLENDMODE_BLEND)
                             : nullptr;
  SDL_FreeSurface(surface);
  if (!tex) throw AssetError(Assets::SvgPath(sprite), std::string("cannot make a texture: ") + SDL_GetError());
  return tex;
}

SdlRenderer::Raster& SdlRenderer::SpriteRaster(const std::string& sprite, int w, int h) {
  auto& list = m_rasters[sprite];
  // Reuse a raster within 20% of the wanted size: a pulse doesn't re-rasterise.
  for (auto& r : list)
    if (Reusable(r, w, h)) return r;
  SDL_Texture* tex = MakeTexture(sprite, w, h);
  if (list.size() >= kMaxRastersPerSprite) {
    SDL_DestroyTexture(list.front().texture);
    list.erase(list.begin());
    ++m_pictureGeneration;  // what was drawn from it would now be drawn from another
  }
  list.push_back({w, h, tex, kNever});
  return list.back();
}

void SdlRenderer::Preload(const std::string& sprite, Vec2 size) {
  const auto [w, h] = PixelSize(size);
  UsedRaster(sprite, size, w, h);
}

void SdlRenderer::PreloadHidden(const std::string& sprite, Vec2 size) {
  const auto [w, h] = PixelSize(size);
  // One the cache holds is made as it shows, if it ever does.
  if (HasRaster(sprite, w, h) || !Cached(sprite, w, h)) Preload(sprite, size);
}

bool SdlRenderer::HasRaster(const std::string& sprite, int w, int h) const {
  auto it = m_rasters.find(sprite);
  if (it == m_rasters.end()) return false;
  for (const Raster& r : it->second)
    if (Reusable(r, w, h)) return true;
  return false;
}

bool SdlRenderer::Cached(const std::string& sprite, int w, int h) {
  if (!m_cache || !m_cache->Usable()) return false;
  const Picture& picture = PictureOf(sprite);
  int cw = 0, ch = 0;
  // As MakeTexture takes it: an entry of another size does for a picture of fixed proportions only.
  return m_cache->Has({sprite, w, h, picture.hash}, &cw, &ch) && (!picture.sizable || (cw == w && ch == h));
}

SdlRenderer::Raster& SdlRenderer::UsedRaster(const std::string& sprite, Vec2 size, int w, int h) {
  Raster& raster = SpriteRaster(sprite, w, h);
  if (raster.drawnIn != m_generation) {
    raster.drawnIn = m_generation;
    if (m_cache) m_index.Record(m_scene, sprite, size.x, size.y);
  }
  return raster;
}

bool SdlRenderer::PlaceSprite(const std::string& sprite, Vec2 centre, Vec2 size, float rotationDeg, float fill,
                              SpriteBlit& out, bool withRaster) {
  if (size.x <= 0.f || size.y <= 0.f || fill <= 0.f) return false;
  // Whole pixels: a picture rasterised for its size is copied one to one.
  const auto [w, h] = PixelSize(size);
  int tw = w, th = h;
  if (withRaster) {
    Raster& raster = UsedRaster(sprite, size, w, h);
    out.texture = raster.texture;
    // A raster reused for a size near its own (a pulse) is not the drawn size.
    tw = raster.w, th = raster.h;
    SDL_QueryTexture(out.texture, nullptr, nullptr, &tw, &th);
  }
  fill = std::min(fill, 1.f);
  const float cx = m_offsetX + centre.x * m_scale, cy = m_offsetY + centre.y * m_scale;
  out.src = {0, 0, std::max(1, static_cast<int>(std::lround(static_cast<float>(tw) * fill))), th};
  out.dst = {static_cast<int>(std::lround(cx - static_cast<float>(w) / 2)),
             static_cast<int>(std::lround(cy - static_cast<float>(h) / 2)),
             std::max(1, static_cast<int>(std::lround(static_cast<float>(w) * fill))), h};
  float angle = std::fmod(-rotationDeg, 360.f);
  if (angle < 0) angle += 360.f;
  out.angle = std::fabs(angle) < 0.01f || std::fabs(angle - 360.f) < 0.01f ? 0.0 : angle;
  return true;
}

bool SdlRenderer::FitsInPlace(const SpriteBlit& b, int& quarters) const {
  quarters = 0;
  if (b.angle != 0) {
    const double turns = b.angle / 90.0;
    quarters = static_cast<int>(std::lround(turns));
    // Only a square picture turns in place.
    if (quarters < 1 || quarters > 3 || std::fabs(turns - quarters) > 0.01 / 90.0 || b.dst.w != b.dst.h) return false;
  }
  return quarters != 0 || b.src.w != b.dst.w || b.src.h != b.dst.h;
}

bool SdlRenderer::OnTurnStep(double angle, int& steps) {
  const double at = angle / static_cast<double>(kTurnStepDeg);
  steps = static_cast<int>(std::lround(at));
  return std::fabs(at - steps) < 1e-4;
}

RasterCopies& SdlRenderer::Copies() {
  if (m_copiesGeneration != m_pictureGeneration) {
    m_copies.Clear();  // the rasters they were made from may be gone
    m_copiesGeneration = m_pictureGeneration;
  }
  return m_copies;
}

TTF_Font* SdlRenderer::Font(int px, bool bold) {
  // One face per weight, set to the size asked for: each open face holds a
  // couple of hundred kilobytes of the font's tables, and a screen uses many
  // sizes. A face set to a size draws exactly as one opened at it.
  const char* file = bold ? kFontBold : kFontRegular;
  FontFace& face = m_fonts[bold];
  if (!face.font) {
    face.font = TTF_OpenFont(file, px);
    if (!face.font) throw AssetError(file, std::string("cannot open font: ") + TTF_GetError());
    face.px = px;
  } else if (face.px != px) {
    if (TTF_SetFontSize(face.font, px) != 0) throw AssetError(file, std::string("cannot size font: ") + TTF_GetError());
    face.px = px;
  }
  return face.font;
}

const SdlRenderer::TextEntry* SdlRenderer::TextTexture(const std::string& text, int px, bool bold) {
  std::string key = std::to_string(px) + (bold ? "b:" : "r:") + text;
  if (auto it = m_texts.find(key); it != m_texts.end()) {
    m_textLru.splice(m_textLru.begin(), m_textLru, it->second.lru);
    it->second.drawnIn = m_generation;
    return &it->second;
  }
  SDL_Surface* s = TTF_RenderUTF8_Blended(Font(px, bold), text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!s) return nullptr;
  SDL_Texture* tex = SDL_CreateTextureFromSurface(m_renderer, s);
  int w = s->w, h = s->h;
  SDL_FreeSurface(s);
  if (!tex) return nullptr;
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  if (m_texts.size() >= kMaxTexts) {
    auto victim = m_texts.find(m_textLru.back());
    SDL_DestroyTexture(victim->second.texture);
    m_texts.erase(victim);
    m_textLru.pop_back();
  }
  m_textLru.push_front(key);
  auto [it, ok] = m_texts.emplace(key, TextEntry{tex, w, h, m_textLru.begin(), m_generation});
  return &it->second;
}

void SdlRenderer::DrawText(const std::string& text, Vec2 anchor, const TextStyle& style) {
  if (text.empty() || m_clippedAway) return;
  int px = std::max(4, static_cast<int>(std::lround(style.size * m_scale)));
  const TextEntry* t = TextTexture(text, px, style.bold);
  if (!t) return;
  SDL_SetTextureColorMod(t->texture, ToByte(style.color.r), ToByte(style.color.g), ToByte(style.color.b));
  SDL_SetTextureAlphaMod(t->texture, ToByte(style.color.a));
  float ax = m_offsetX + anchor.x * m_scale, ay = m_offsetY + anchor.y * m_scale;
  float x = style.align == TextAlign::Left ? ax : style.align == TextAlign::Right ? ax - t->w : ax - t->w / 2.f;
  SDL_FRect dst{std::round(x), std::round(ay - t->h / 2.f), static_cast<float>(t->w), static_cast<float>(t->h)};
  SDL_RenderCopyF(m_renderer, t->texture, nullptr, &dst);
}

Vec2 SdlRenderer::MeasureText(const std::string& text, const TextStyle& style) {
  int px = std::max(4, static_cast<int>(std::lround(style.size * m_scale)));
  std::string key = std::to_string(px) + (style.bold ? "b:" : "r:") + text;
  auto it = m_measures.find(key);
  if (it == m_measures.end()) {
    // Sizing a face to another size drops its glyph cache: remember the answers.
    if (m_measures.size() >= kMaxTexts) m_measures.clear();
    int w = 0, h = 0;
    TTF_SizeUTF8(Font(px, style.bold), text.c_str(), &w, &h);
    it = m_measures.emplace(std::move(key), std::make_pair(w, h)).first;
  }
  return {static_cast<float>(it->second.first) / m_scale, static_cast<float>(it->second.second) / m_scale};
}

void SdlRenderer::SetClip(std::optional<RectF> clip) {
  if (!clip) {
    ApplyClip(nullptr);
    return;
  }
  SDL_Rect r{static_cast<int>(std::floor(m_offsetX + clip->x * m_scale)),
             static_cast<int>(std::floor(m_offsetY + clip->y * m_scale)),
             static_cast<int>(std::ceil(clip->w * m_scale)), static_cast<int>(std::ceil(clip->h * m_scale))};
  ApplyClip(&r);
}

void SdlRenderer::ApplyClip(const SDL_Rect* clip) {
  SDL_Rect r{};
  if (clip && m_area) {
    m_clippedAway = !SDL_IntersectRect(clip, &*m_area, &r);
  } else if (clip || m_area) {
    r = clip ? *clip : *m_area;
    // SDL takes an empty clip for none at all.
    m_clippedAway = r.w <= 0 || r.h <= 0;
  } else {
    m_clippedAway = false;
    m_clip.reset();
    SDL_RenderSetClipRect(m_renderer, nullptr);
    return;
  }
  if (!m_clippedAway) {
    m_clip = r;
    SDL_RenderSetClipRect(m_renderer, &r);
  }
}

PixelRect SdlRenderer::PixelsOf(const RectF& canvas) const {
  // Far outside the output is as good as just outside it, and stays an int.
  auto px = [](float v) { return std::clamp(v, -1e6f, 1e6f); };
  const int x0 = static_cast<int>(std::floor(px(m_offsetX + canvas.x * m_scale)));
  const int y0 = static_cast<int>(std::floor(px(m_offsetY + canvas.y * m_scale)));
  const int x1 = static_cast<int>(std::ceil(px(m_offsetX + (canvas.x + canvas.w) * m_scale)));
  const int y1 = static_cast<int>(std::ceil(px(m_offsetY + (canvas.y + canvas.h) * m_scale)));
  return {x0, y0, x1 - x0, y1 - y0};
}

void SdlRenderer::BeginArea(std::optional<PixelRect> area) {
  if (area)
    m_area = SDL_Rect{area->x, area->y, area->w, area->h};
  else
    m_area.reset();
  ApplyClip(nullptr);
}

void SdlRenderer::ClearArea(Color background) {
  ApplyClip(nullptr);
  if (!m_clippedAway) FillBackground(background, m_area.has_value());
}

bool SdlRenderer::TurnsInsideItsBox(const std::string& sprite) {
  if (auto it = m_insideCircle.find(sprite); it != m_insideCircle.end()) return it->second;
  // Looked at once, in a small raster of its own: every pixel it covers at
  // all has its middle inside the circle. Drawn at another size, the
  // picture's soft edge may reach a pixel further, which the repaint's margin
  // round every picture holds.
  // The raster comes from the cache like any other, so a warm start looks
  // without loading the rasteriser.
  constexpr int kProbe = 64;
  bool inside = false;
  std::string why;
  try {
    const Picture& picture = PictureOf(sprite);
    const RasterKey key{sprite, kProbe, kProbe, picture.hash};
    std::optional<RasterPixels> cached;
    if (m_cache) cached = m_cache->Load(key);
    SDL_Surface* s = nullptr;
    if (cached && cached->Width() == kProbe && cached->Height() == kProbe) {
      s = SDL_CreateRGBSurfaceWithFormatFrom(cached->Data(), kProbe, kProbe, 32, kProbe * 4, SDL_PIXELFORMAT_RGBA32);
    } else if ((s = SvgRaster::Rasterise(picture.svg, kProbe, kProbe, why)) && m_cache && s->w == kProbe &&
               s->h == kProbe) {
      m_cache->Store(key, s->w, s->h, static_cast<const uint8_t*>(s->pixels), static_cast<size_t>(s->pitch));
    }
    if (s) {
      inside = s->w == kProbe && s->h == kProbe && s->format->format == SDL_PIXELFORMAT_RGBA32;
      const float r = kProbe / 2.f;
      for (int y = 0; inside && y < s->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
        for (int x = 0; x < s->w; ++x) {
          const float dx = static_cast<float>(x) + 0.5f - r, dy = static_cast<float>(y) + 0.5f - r;
          if (row[x * 4 + 3] != 0 && dx * dx + dy * dy > r * r) {
            inside = false;
            break;
          }
        }
      }
      SDL_FreeSurface(s);
    }
  } catch (const AssetError&) {
    inside = false;  // drawing it says why
  }
  m_insideCircle.emplace(sprite, inside);
  return inside;
}

PixelRect SdlRenderer::OpaqueRectPixels(const RectF& rect, Color c) {
  if (c.a < 1.f || rect.w <= 0.f || rect.h <= 0.f) return {};
  // SDL fills from the truncated corner for the truncated size: whole edges
  // are exact, any other is taken a pixel in.
  auto inner = [](float from, float size, int& lo, int& hi) {
    const float a = std::round(from), b = std::round(from + size);
    const bool whole = std::fabs(from - a) < 1e-3f && std::fabs(size - std::round(size)) < 1e-3f;
    lo = static_cast<int>(whole ? a : std::ceil(from));
    hi = static_cast<int>(whole ? b : std::floor(from + size) - 1);
  };
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  inner(m_offsetX + rect.x * m_scale, rect.w * m_scale, x0, x1);
  inner(m_offsetY + rect.y * m_scale, rect.h * m_scale, y0, y1);
  if (x0 < 0 || y0 < 0 || x1 <= x0 || y1 <= y0) return {};
  return PixelRect{x0, y0, x1 - x0, y1 - y0}.Intersect(Output());
}

PixelRect SdlRenderer::OpaquePixels(const std::string& sprite, Vec2 centre, Vec2 size, float rotationDeg, Color tint,
                                    float fill, bool opaque) {
  SpriteBlit b;
  // Where it lands, whatever raster draws it: one hidden whole makes none.
  if (!opaque || tint.a < 1.f || !PlaceSprite(sprite, centre, size, rotationDeg, fill, b, false) || b.angle != 0)
    return {};
  return PixelRect{b.dst.x, b.dst.y, b.dst.w, b.dst.h}.Intersect(Output());
}

// ---------------------------------------------------------------- scenes

void SdlRenderer::SceneLoaded(const std::string& scene) {
  m_scene = scene;
  StartVisit();
}

void SdlRenderer::OutputCovered() {
  // What the cover hides comes back from the raster cache as it shows again;
  // without one it would be rasterised again, so it is kept.
  if (m_cache && m_cache->Usable()) StartVisit();
}

void SdlRenderer::StartVisit() {
  ++m_generation;
  m_copies.Visit(m_generation);
  m_releasePending = true;
}

void SdlRenderer::FrameDrawn() {
  m_copies.FrameDrawn();
  if (!m_releasePending) return;
  m_releasePending = false;
  ReleaseUndrawn();
}

void SdlRenderer::ReleaseUndrawn() {
  size_t pictures = 0, texts = 0;
  for (auto& [sprite, list] : m_rasters)
    std::erase_if(list, [&](const Raster& r) {
      if (r.drawnIn == m_generation) return false;
      SDL_DestroyTexture(r.texture);
      ++pictures;
      return true;
    });
  for (auto it = m_texts.begin(); it != m_texts.end();) {
    if (it->second.drawnIn == m_generation) {
      ++it;
      continue;
    }
    SDL_DestroyTexture(it->second.texture);
    m_textLru.erase(it->second.lru);
    it = m_texts.erase(it);
    ++texts;
  }
  if (pictures > 0) ++m_pictureGeneration;  // and the copies made from them
  const size_t copies = pictures > 0 ? 0 : m_copies.ReleaseUnused();
  if (pictures + texts + copies == 0) return;
  FreedMemory::Note();
  Log::Info("renderer: released " + std::to_string(pictures) + " pictures and " + std::to_string(texts) +
            " texts the scene does not draw" +
            (copies > 0 ? ", and " + std::to_string(copies) + " copies of pictures" : ""));
}

// ---------------------------------------------------------------- warming

std::string SdlRenderer::IndexPath() const { return m_cache->Folder() + "/scenes.json"; }

void SdlRenderer::FinishWarming() {
  if (m_warmer) m_warmer->Wait();
}

bool SdlRenderer::WarmWhileIdle() {
  if (!m_cache || !m_cache->Usable() || (m_warmer && m_warmer->Stopped())) return false;
  const auto started = std::chrono::steady_clock::now();
  if (!m_indexLoaded) {
    m_index.Load(IndexPath());
    m_indexLoaded = true;
  }
  if (m_warmer)
    for (const std::string& broken : m_warmer->TakeFailures()) m_index.Forget(broken);
  if (m_index.Changed()) m_index.Save(IndexPath());
  if (m_warmer && m_warmer->Busy()) return true;
  for (const auto& [scene, uses] : m_index.All()) {
    if (scene == m_scene) continue;
    for (const RasterIndex::Use& use : uses) {
      const int w = std::max(1, static_cast<int>(std::lround(use.width * m_scale)));
      const int h = std::max(1, static_cast<int>(std::lround(use.height * m_scale)));
      if (!m_warmChecked.insert(use.picture + "/" + std::to_string(w) + "x" + std::to_string(h)).second) continue;
      const Picture* picture = nullptr;
      try {
        picture = &PictureOf(use.picture);
      } catch (const AssetError& e) {
        Log::Warn(std::string("raster cache: not warming ") + e.what());
        m_index.Forget(use.picture);  // the walk ends here: the uses changed under it
        return true;
      }
      RasterKey key{use.picture, w, h, picture->hash};
      int pw = 0, ph = 0;
      if (!m_cache->Has(key, &pw, &ph) || (picture->sizable && (pw != w || ph != h))) {
        if (!m_warmer) m_warmer = std::make_unique<RasterWarmer>(*m_cache);
        m_warmer->Offer({std::move(key), picture->svg, scene});
        m_warmedAll = false;
        return true;
      }
      if (std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() > kWarmCheckSeconds)
        return true;
    }
  }
  if (!m_warmedAll)
    Log::Info("raster cache: the other scenes' pictures are all in the cache at " + std::to_string(m_outW) + "x" +
              std::to_string(m_outH));
  m_warmedAll = true;
  return false;
}

SdlRenderer::CopyChoice SdlRenderer::ChooseCopy(const SpriteBlit& b, bool whole) {
  CopyChoice c{b.texture, b.angle != 0, nullptr, {}};
  int quarters = 0;
  // Resized only (a pulse, a ring growing), it is resized as it is drawn: a
  // copy for every size it passes through would be held for little. A small
  // one drawn at a size again and again (drops growing as they fly) is
  // copied all the same: its copies cost next to nothing.
  if (whole && FitsInPlace(b, quarters)) {
    SDL_Texture* fitted = nullptr;
    if (quarters != 0)
      fitted = Copies().Fitted(b.texture, b.dst.w, b.dst.h, quarters);
    else if (b.dst.w * b.dst.h <= kSmallCopyPixels)
      fitted = Copies().FittedOnDemand(b.texture, b.dst.w, b.dst.h);
    if (fitted) {
      c.texture = fitted;
      c.turn = false;
    }
  }
  int steps = 0;
  if (c.turn && whole && OnTurnStep(b.angle, steps)) {
    int tw = 0, th = 0;
    if (SDL_Texture* stepped = Copies().Stepped(b.texture, b.dst.w, b.dst.h, steps, tw, th)) {
      c.stepped = stepped;
      c.steppedDst = {static_cast<int>(std::lround(b.dst.x + (b.dst.w - tw) / 2.0)),
                      static_cast<int>(std::lround(b.dst.y + (b.dst.h - th) / 2.0)), tw, th};
    }
  }
  return c;
}

void SdlRenderer::DrawSteppedBySdl(SDL_Texture* stepped, const SDL_Rect& dst, Color tint) {
  SDL_SetTextureColorMod(stepped, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
  SDL_SetTextureAlphaMod(stepped, ToByte(tint.a));
  SDL_RenderCopy(m_renderer, stepped, nullptr, &dst);
}

void SdlRenderer::DrawBySdl(SDL_Texture* texture, const SpriteBlit& b, Vec2 size, Color tint, bool whole, bool copy,
                            bool turn) {
  SDL_SetTextureColorMod(texture, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
  SDL_SetTextureAlphaMod(texture, ToByte(tint.a));
  const SDL_Rect* src = whole || texture != b.texture ? nullptr : &b.src;
  if (!turn) {
    if (copy) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(m_renderer, texture, src, &b.dst);
    if (copy) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  } else {
    // Turned about the middle of the whole picture, also when only a part is drawn.
    const float fullW = static_cast<float>(PixelSize(size).first);
    const SDL_FRect dst{static_cast<float>(b.dst.x), static_cast<float>(b.dst.y), static_cast<float>(b.dst.w),
                        static_cast<float>(b.dst.h)};
    const SDL_FPoint pivot{fullW / 2, dst.h / 2};
    SDL_RenderCopyExF(m_renderer, texture, src, &dst, b.angle, &pivot, SDL_FLIP_NONE);
  }
}
