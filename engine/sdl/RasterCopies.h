#pragma once
// Copies of rasters, made once and kept, that draw for less than the rasters
// themselves on SDL's software renderer, pixel for pixel the same:
//  - fitted: a raster resized to the size it is drawn at and turned by whole
//    quarter turns, as SDL would resize and turn it on every draw (a tile
//    resting at 90 degrees, or pulsing there: at sizes around its raster's).
//    The copy is then copied one to one. A quarter turn only moves pixels,
//    and the resizing is SDL's own, onto a picture of the same format, or
//    our stretch of the raster's own pixels where we can reach them
//    (LinearStretch.h: the same pixels). The renderer asks for turned ones
//    and small ones: a larger picture only resized is resized as it is
//    drawn, there being as many sizes as frames of a growing ring;
//  - turned in steps: a raster at its drawn size turned by a whole number of
//    kTurnStepDeg steps (a spinning particle), filtered from the fitted
//    picture once; every draw at that step uses it, so it is always the same.
//
// Each copy is one texture and nothing else. On the software renderer it is a
// streaming texture, whose pixels are the renderer's own surface: our own
// blends, tinted or not (TintedBlend.h, PlainBlend.h), read them by locking
// it (Lock), as they read a raster made by Upload. Elsewhere it is a static
// texture.
//
// Lifecycle: owned by SdlRenderer. A copy is made on first use, and used by
// every draw after it (a pulse draws all its tiles of one picture at one size
// a frame, and each size over a few frames); null when the renderer cannot
// make one: the caller draws the raster itself. Each copy is marked with the
// scene visit it was last used in (Visit); ReleaseUnused() drops the ones the
// visit has not used, as the renderer lets its rasters go. A copy no frame
// but the one it was made in has used by the end of the next goes
// (FrameDrawn: a ring growing through a size once a cycle gains nothing from
// keeping it), and so does one that no frame drawn since the last look,
// kIdleFrames frames before, has used (a pulse's sizes once it is over).
// Clear() drops them all, as the rasters they were made from go; past
// kMaxCopies or kMaxBytes they are dropped too. Whatever went is made again,
// the same, at its next draw: a resized picture is always drawn from a copy.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "engine/sdl/LinearStretch.h"
#include "engine/sdl/TintedBlend.h"

class RasterCopies {
 public:
  static constexpr size_t kMaxCopies = 2048;
  static constexpr size_t kMaxBytes = size_t{8} << 20;
  static constexpr uint64_t kIdleFrames = 300;
  static constexpr uint32_t kDemandUses = 8;
  static constexpr uint64_t kDemandFrames = 30;

  explicit RasterCopies(SDL_Renderer* renderer);
  ~RasterCopies() { Clear(); }
  RasterCopies(const RasterCopies&) = delete;
  RasterCopies& operator=(const RasterCopies&) = delete;

  // A picture of w x h pixels in `format` (rows `pitch` bytes apart) as a
  // texture drawn with `blend`, lockable on the software renderer; null, with
  // SDL's reason, when it can't be made.
  static SDL_Texture* Upload(SDL_Renderer* renderer, const void* pixels, int pitch, int w, int h, Uint32 format,
                             SDL_BlendMode blend);
  // The pixels of a texture made by Upload on the software renderer (32 bits a
  // pixel, ARGB8888 or ABGR8888), locked until Unlock(); false for any other.
  static bool Lock(SDL_Texture* texture, TintedPicture& out);
  // Whether Lock would give the pixels of `texture`.
  static bool Lockable(SDL_Texture* texture);
  static void Unlock(SDL_Texture* texture) { SDL_UnlockTexture(texture); }

  // The scene visit the copies used from now on are marked with.
  void Visit(uint64_t visit) { m_visit = visit; }
  // `raster` at w x h, turned clockwise by `quarters` (0 to 3), drawn with
  // alpha blending; none when that is the raster itself.
  SDL_Texture* Fitted(SDL_Texture* raster, int w, int h, int quarters);
  bool HasFitted(SDL_Texture* raster, int w, int h, int quarters) const;
  // `raster` at w x h, unturned, once it has been asked for at that size
  // kDemandUses times within kDemandFrames frames: a drop growing as it flies
  // is drawn at each of its sizes many times a second, a spark shrinking
  // through a size once is not worth a copy; null till then.
  SDL_Texture* FittedOnDemand(SDL_Texture* raster, int w, int h);
  // `raster` at w x h turned clockwise by `steps` of kTurnStepDeg, on a
  // picture of its own (`outW` x `outH`, centred where the raster's is),
  // drawn with alpha blending; made on first use.
  SDL_Texture* Stepped(SDL_Texture* raster, int w, int h, int steps, int& outW, int& outH);
  // Drops the copies not used in this visit; how many went.
  size_t ReleaseUnused();
  // A frame was drawn: now and then the copies no recent frame used go.
  void FrameDrawn();
  void Clear();
  // The copies alive, and their pixels' bytes.
  size_t Count() const { return m_copies.size(); }
  size_t Bytes() const { return m_bytes; }

 private:
  // (raster, w, h, kind): kind 0 to 3 a fitted copy turned by that many
  // quarters; kStepped + steps a turned one.
  using Key = std::tuple<SDL_Texture*, int, int, int>;
  static constexpr int kStepped = 1000;
  struct Copy {
    SDL_Texture* texture;  // null: it could not be made
    uint64_t visit;        // the scene visit it was last used in
    uint64_t frame;        // and the frame
    uint64_t made;         // the frame it was made in
    bool again = false;    // used by a frame after the one it was made in
  };

  // Marks a copy used; its texture.
  SDL_Texture* Use(Copy& copy);
  SDL_Texture* Keep(const Key& key, SDL_Texture* copy);
  template <typename Unused>
  size_t Release(Unused unused);
  // The raster drawn at w x h, read back in `format`.
  bool Read(SDL_Texture* raster, int w, int h, Uint32 format, std::vector<uint32_t>& pixels);
  SDL_Texture* MakeFitted(SDL_Texture* raster, int w, int h, int quarters);
  SDL_Texture* MakeStepped(SDL_Texture* raster, int w, int h, int steps);
  static size_t BytesOf(SDL_Texture* texture);

  SDL_Renderer* m_renderer;
  LinearStretch m_stretch;  // resizes a raster we can lock (Read)
  std::map<Key, Copy> m_copies;
  // The copies made in the last frames, to look at once they are two frames old (FrameDrawn).
  struct Fresh {
    Key key;
    uint64_t made;
  };
  std::vector<Fresh> m_fresh;
  size_t m_bytes = 0;
  uint64_t m_visit = 0;
  uint64_t m_frame = 0, m_sweptAt = 0;  // frames drawn; at the last look for idle copies
  struct Demand {
    uint32_t uses = 0;
    uint64_t since = 0;  // the frame the count started in
  };
  std::map<Key, Demand> m_demand;  // sizes asked for without a copy yet (FittedOnDemand)
};
