/*
 * Draws sprites, rectangles and text placed on a 720 x 1280 canvas onto an output of another size,
 * through the one scale and the offsets that SetOutputSize works out. Sprites and texts become
 * textures at their pixel size on first use and are kept. Drawing stamps each with the current
 * scene generation; SceneLoaded raises it, and the next FrameDrawn drops what still carries an
 * older stamp. With a cache folder, sprite pixels are stored there too, and the sizes each scene
 * draws go into an index, from which WarmWhileIdle has other scenes' pictures rasterised ahead on
 * the warmer's thread.
 */
#include "engine/sdl/SdlRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/Assets.h"
#include "engine/Hash64.h"
#include "engine/Log.h"
#include "engine/sdl/RasterWarmer.h"
#include "engine/sdl/SvgRaster.h"

namespace {
// Past this many sizes of one sprite, SpriteRaster drops the one made first.
constexpr size_t kMaxRastersPerSprite = 6;
constexpr double kWarmCheckSeconds = 0.002;  // of looking for the next picture to warm, per idle call
// Bounds both the text textures, which go one by one, least recently used first, and the
// remembered measurements, which go all at once.
constexpr size_t kMaxTexts = 2048;
const char* kFontRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kFontBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

Uint8 ToByte(float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }
}  // namespace

// The blend mode set here is what lets DrawRect honour alpha; Clear switches it off for its fill
// and must put it back. Without a cache folder nothing is recorded or warmed, and pictures are
// rasterised in MakeTexture alone.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const std::optional<std::string>& cacheDir) : m_renderer(renderer) {
  SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
  if (cacheDir) m_cache = std::make_unique<RasterCache>(*cacheDir);
}

// The warmer goes first because its thread works on a reference to m_cache. Textures belong to the
// SDL renderer, so this object must go before that one is destroyed; m_renderer itself is not
// destroyed here.
SdlRenderer::~SdlRenderer() {
  m_warmer.reset();  // lets the picture under way finish
  if (m_cache && m_cache->Usable() && m_index.Changed()) {
    if (!m_indexLoaded) m_index.Load(IndexPath());
    m_index.Save(IndexPath());
  }
  ReleaseAll();
  for (auto& [k, f] : m_fonts) TTF_CloseFont(f.font);
}

// Drops the textures only. Picture texts, fonts and measurements stay, so sprites can be made
// again without reading their files.
void SdlRenderer::ReleaseAll() {
  for (auto& [k, list] : m_rasters)
    for (auto& r : list) SDL_DestroyTexture(r.texture);
  m_rasters.clear();
  for (auto& [k, t] : m_texts) SDL_DestroyTexture(t.texture);
  m_texts.clear();
  // Must be emptied along with m_texts: each entry there holds an iterator into this list, and
  // eviction looks up the list's last key in the map.
  m_textLru.clear();
}

size_t SdlRenderer::TextureCount() const {
  size_t n = m_texts.size();
  for (auto& [k, list] : m_rasters) n += list.size();
  return n;
}

// Fits the canvas whole into the output and centres it. For 1080 x 2400 the scale is min(1.5,
// 1.875) = 1.5, the canvas takes 1080 x 1920, and the offsets are 0 and 240. The lower bound of 1
// keeps the scale above zero, which PixelToCanvas and MeasureText divide by.
void SdlRenderer::SetOutputSize(int width, int height) {
  if (width == m_outW && height == m_outH) return;
  m_outW = std::max(1, width);
  m_outH = std::max(1, height);
  m_scale = std::min(m_outW / 720.f, m_outH / 1280.f);
  m_offsetX = (m_outW - 720.f * m_scale) / 2;
  m_offsetY = (m_outH - 1280.f * m_scale) / 2;
  // Everything was rasterised for the old size.
  ReleaseAll();
  // Each recorded use now maps to other pixel sizes, so the walk in WarmWhileIdle starts over.
  m_warmChecked.clear();
  m_warmedAll = false;
  for (auto& [k, f] : m_fonts) TTF_CloseFont(f.font);
  m_fonts.clear();
}

Vec2 SdlRenderer::PixelToCanvas(float px, float py) const {
  return {(px - m_offsetX) / m_scale, (py - m_offsetY) / m_scale};
}

void SdlRenderer::Clear(Color c) {
  // A clip left from the last frame would cut the canvas fill below and whatever is drawn next.
  SDL_RenderSetClipRect(m_renderer, nullptr);
  // An offset under half a pixel counts as none. At 721 x 1280 the offset is exactly 0.5, so the
  // bars are drawn: the whole output is cleared to black, then the canvas area is filled with the
  // colour.
  const bool letterboxed = m_offsetX >= 0.5f || m_offsetY >= 0.5f;
  if (letterboxed) {
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
  }
  SDL_SetRenderDrawColor(m_renderer, ToByte(c.r), ToByte(c.g), ToByte(c.b), 255);
  if (!letterboxed) {
    SDL_RenderClear(m_renderer);
    return;
  }
  // An opaque fill: blending a whole screen would cost more than the frame.
  SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
  SDL_FRect all{m_offsetX, m_offsetY, 720.f * m_scale, 1280.f * m_scale};
  SDL_RenderFillRectF(m_renderer, &all);
  SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
}

// Reads a sprite's SVG once and keeps it with its hash. The hash is part of the cache key, so an
// edited picture does not match the entry stored for its old content. A failed read or check
// throws before anything is kept, so the next call tries again.
const SdlRenderer::Picture& SdlRenderer::PictureOf(const std::string& sprite) {
  auto it = m_pictures.find(sprite);
  if (it != m_pictures.end()) return it->second;
  std::string text = Assets::ReadFile(Assets::SvgPath(sprite));
  // Refuse what is plainly not an SVG before the rasteriser sees it.
  if (text.find("<svg") == std::string::npos) throw AssetError(Assets::SvgPath(sprite), "not an SVG picture");
  const uint64_t hash = Hash64(text.data(), text.size());
  return m_pictures.emplace(sprite, Picture{std::move(text), hash}).first->second;
}

// Takes the pixels from the cache when it has them, otherwise rasterises and stores them for next
// time. The caller owns the returned texture; a failure is thrown as an AssetError, so the result
// is not null.
SDL_Texture* SdlRenderer::MakeTexture(const std::string& sprite, int w, int h) {
  const Picture& picture = PictureOf(sprite);
  const RasterKey key{sprite, w, h, picture.hash};
  SDL_Surface* surface = nullptr;
  // Declared out here because the surface made from it only points at its pixels: they must live
  // until the texture has been created.
  std::optional<RasterPixels> cached;
  if (m_cache) cached = m_cache->Load(key);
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
  // The texture gets its own copy of the pixels, so the surface can go at once. Freeing a null
  // surface does nothing, and both a missing surface and a failed texture end in the throw below.
  SDL_Texture* tex = surface ? SDL_CreateTextureFromSurface(m_renderer, surface) : nullptr;
  SDL_FreeSurface(surface);
  if (!tex) throw AssetError(Assets::SvgPath(sprite), std::string("cannot make a texture: ") + SDL_GetError());
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  return tex;
}

// Finds or makes a raster near the wanted size; both sides must fit. For a wanted width of 100,
// one from 80 to 125 wide will do, and SDL stretches it when drawing. The reference points into
// the sprite's list, so use it before asking for another raster of that sprite.
SdlRenderer::Raster& SdlRenderer::SpriteRaster(const std::string& sprite, int w, int h) {
  auto& list = m_rasters[sprite];
  // Reuse a raster within 20% of the wanted size: a pulse doesn't re-rasterise.
  for (auto& r : list)
    if (r.w >= w * 0.8f && r.w <= w * 1.25f && r.h >= h * 0.8f && r.h <= h * 1.25f) return r;
  // Made before the eviction below, so a picture that fails and throws costs the sprite none of
  // the rasters it has.
  SDL_Texture* tex = MakeTexture(sprite, w, h);
  if (list.size() >= kMaxRastersPerSprite) {
    SDL_DestroyTexture(list.front().texture);
    list.erase(list.begin());
  }
  // Stamped as not drawn; the caller sets the generation.
  list.push_back({w, h, tex, kNever});
  return list.back();
}

// Call it after SceneLoaded: the stamp is of the current generation, and a raster stamped before
// the change is released after the new scene's first frame unless something draws it.
void SdlRenderer::Preload(const std::string& sprite, Vec2 size) {
  SpriteRaster(sprite, std::max(1, static_cast<int>(std::lround(size.x * m_scale))),
               std::max(1, static_cast<int>(std::lround(size.y * m_scale))))
      .drawnIn = m_generation;
}

// The size is that of the whole sprite; fill from 0 to 1 shows only that share of it, from the
// left edge. Nothing is drawn when fully transparent, empty or unfilled.
void SdlRenderer::DrawSprite(const std::string& sprite, Vec2 centre, Vec2 size, float rotationDeg, Color tint,
                             float fill, bool opaque) {
  if (tint.a <= 0.f || size.x <= 0.f || size.y <= 0.f || fill <= 0.f) return;
  float pw = size.x * m_scale, ph = size.y * m_scale;
  Raster& raster = SpriteRaster(sprite, std::max(1, static_cast<int>(std::lround(pw))),
                                std::max(1, static_cast<int>(std::lround(ph))));
  if (raster.drawnIn != m_generation) {
    raster.drawnIn = m_generation;
    // Once per raster and generation, in canvas units, so WarmWhileIdle can work out the pixel
    // size for whatever output there is then.
    if (m_cache) m_index.Record(m_scene, sprite, size.x, size.y);
  }
  SDL_Texture* tex = raster.texture;
  const int tw = raster.w, th = raster.h;
  // Colour and alpha stay set on the texture, which all draws of this raster share, so each draw
  // sets both anew.
  SDL_SetTextureColorMod(tex, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
  SDL_SetTextureAlphaMod(tex, ToByte(tint.a));
  float cx = m_offsetX + centre.x * m_scale, cy = m_offsetY + centre.y * m_scale;
  fill = std::min(fill, 1.f);
  // The source is cut in raster pixels, the target in output pixels, as the raster may be of
  // another size. With a raster 80 wide drawn at 100 and fill 0.25, 20 source columns go onto 25
  // output pixels.
  SDL_Rect src{0, 0, std::max(1, static_cast<int>(std::lround(tw * fill))), th};
  SDL_FRect dst{cx - pw / 2, cy - ph / 2, pw * fill, ph};
  // SDL turns clockwise, so the negated angle makes positive rotations counter-clockwise: 90
  // becomes -90, then 270. Angles within 0.01 of a full turn take the plain copy.
  float angle = std::fmod(-rotationDeg, 360.f);
  if (angle < 0) angle += 360.f;
  if (std::fabs(angle) < 0.01f || std::fabs(angle - 360.f) < 0.01f) {
    bool copy = opaque && tint.a >= 1.f;
    // An opaque sprite at full alpha is copied without blending. The mode must be put back, since
    // the next draw of this texture may need its alpha.
    if (copy) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    SDL_RenderCopyF(m_renderer, tex, fill < 1 ? &src : nullptr, &dst);
    if (copy) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  } else {
    // The pivot is the centre of the whole sprite, even when fill narrows the target, so a partly
    // filled sprite turns about the same point as a full one.
    SDL_FPoint pivot{pw / 2, ph / 2};
    SDL_RenderCopyExF(m_renderer, tex, fill < 1 ? &src : nullptr, &dst, angle, &pivot, SDL_FLIP_NONE);
  }
}

void SdlRenderer::DrawRect(const RectF& r, Color c) {
  SDL_SetRenderDrawColor(m_renderer, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
  SDL_FRect dst{m_offsetX + r.x * m_scale, m_offsetY + r.y * m_scale, r.w * m_scale, r.h * m_scale};
  SDL_RenderFillRectF(m_renderer, &dst);
}

// The returned face keeps this size only until the next call for the same weight, so use it at
// once. A failed open or resize throws and leaves the recorded size alone, so the next call tries
// again.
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

// Text is rendered white, and DrawText tints it, so one texture serves every colour; only size,
// weight and text make the key, as in "24b:Score". Returns null when SDL can't render it, and
// DrawText then draws nothing.
const SdlRenderer::TextEntry* SdlRenderer::TextTexture(const std::string& text, int px, bool bold) {
  std::string key = std::to_string(px) + (bold ? "b:" : "r:") + text;
  if (auto it = m_texts.find(key); it != m_texts.end()) {
    // Moves the entry to the front, the most recently used end; splice keeps the iterator stored
    // in the entry valid.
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
    // The list's last key is the text unused longest. Its map entry goes before the key itself,
    // keeping map and list in step.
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
  if (text.empty()) return;
  int px = std::max(4, static_cast<int>(std::lround(style.size * m_scale)));
  const TextEntry* t = TextTexture(text, px, style.bold);
  if (!t) return;
  SDL_SetTextureColorMod(t->texture, ToByte(style.color.r), ToByte(style.color.g), ToByte(style.color.b));
  SDL_SetTextureAlphaMod(t->texture, ToByte(style.color.a));
  float ax = m_offsetX + anchor.x * m_scale, ay = m_offsetY + anchor.y * m_scale;
  float x = style.align == TextAlign::Left ? ax : style.align == TextAlign::Right ? ax - t->w : ax - t->w / 2.f;
  // The anchor is at the text's middle height. Whole-pixel positions let the texture, drawn at its
  // own size, copy one to one instead of being filtered between pixels.
  SDL_FRect dst{std::round(x), std::round(ay - t->h / 2.f), static_cast<float>(t->w), static_cast<float>(t->h)};
  SDL_RenderCopyF(m_renderer, t->texture, nullptr, &dst);
}

// Measures at the pixel size DrawText would use, including its minimum of 4, and converts back to
// canvas units. The answers are kept in pixels, so they stay right after the output size changes.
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

// Takes canvas units; no value lifts the clip. It holds until the next call or the next Clear.
void SdlRenderer::SetClip(std::optional<RectF> clip) {
  if (!clip) {
    SDL_RenderSetClipRect(m_renderer, nullptr);
    return;
  }
  SDL_Rect r{static_cast<int>(std::floor(m_offsetX + clip->x * m_scale)),
             static_cast<int>(std::floor(m_offsetY + clip->y * m_scale)),
             static_cast<int>(std::ceil(clip->w * m_scale)), static_cast<int>(std::ceil(clip->h * m_scale))};
  SDL_RenderSetClipRect(m_renderer, &r);
}

// ---------------------------------------------------------------- scenes

void SdlRenderer::SceneLoaded(const std::string& scene) {
  // Raising the generation makes every kept texture stale at once. The release waits for a drawn
  // frame, so that textures the new scene shares with the old one are stamped again and survive.
  m_scene = scene;
  ++m_generation;
  m_releasePending = true;
}

void SdlRenderer::FrameDrawn() {
  if (!m_releasePending) return;
  m_releasePending = false;
  ReleaseUndrawn();
}

// Textures go, but the SVG texts in m_pictures stay, so a sprite that comes back is not read from
// disk again.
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
    // The list node must go while the map entry holding its iterator still exists.
    m_textLru.erase(it->second.lru);
    it = m_texts.erase(it);
    ++texts;
  }
  if (pictures + texts > 0)
    Log::Info("renderer: released " + std::to_string(pictures) + " pictures and " + std::to_string(texts) +
              " texts the scene does not draw");
}

// ---------------------------------------------------------------- warming

std::string SdlRenderer::IndexPath() const { return m_cache->Folder() + "/scenes.json"; }

// Waits only for the picture under way; those not yet handed over stay unwarmed.
void SdlRenderer::FinishWarming() {
  if (m_warmer) m_warmer->Wait();
}

// Does a small piece of warming per call: true means call again, false that there is nothing to do
// for now. At most one picture is handed to the warmer each time, and none while it is busy.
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
      // Each picture and size is looked up once per output size, even when several scenes use it.
      // The mark also lets the next call skip quickly to where this one stopped.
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
      if (!m_cache->Has(key)) {
        if (!m_warmer) m_warmer = std::make_unique<RasterWarmer>(*m_cache);
        m_warmer->Offer({std::move(key), picture->svg, scene});
        m_warmedAll = false;
        return true;
      }
      // Checked after each cache lookup that finds its picture, so a long run of hits is spread
      // over several idle calls.
      if (std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() > kWarmCheckSeconds)
        return true;
    }
  }
  // Logged once when the walk completes, and again only after another picture was handed over or
  // the output size changed.
  if (!m_warmedAll)
    Log::Info("raster cache: the other scenes' pictures are all in the cache at " + std::to_string(m_outW) + "x" +
              std::to_string(m_outH));
  m_warmedAll = true;
  return false;
}
