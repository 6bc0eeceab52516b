// The web's PNG encoder (PngEncoder.cpp is the desktop's, on libpng):
// SDL2_image's built-in one, writing into memory through a sink of our own.
#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "engine/sdl/PngEncoder.h"

namespace {
// Returns the number of items, not bytes, as SDL expects of a write; fewer than count would mean a
// failure.
size_t SinkWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  static_cast<std::string*>(rw->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
  return count;
}

Sint64 SinkNoSeek(SDL_RWops*, Sint64, int) { return -1; }
Sint64 SinkNoSize(SDL_RWops*) { return -1; }
size_t SinkNoRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
// Frees only the SDL_RWops; the string it wrote to belongs to the caller.
int SinkClose(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}
}  // namespace

bool EncodePngRgb(const uint8_t* rgb, int width, int height, std::string& png) {
  png.clear();
  // The surface uses the caller's pixels in place, without a copy, and freeing it leaves them
  // alone.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgb), width, height, 24, width * 3,
                                                      SDL_PIXELFORMAT_RGB24);
  SDL_RWops* rw = s ? SDL_AllocRW() : nullptr;
  bool ok = rw != nullptr;
  if (rw) {
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = SinkNoSize;
    rw->seek = SinkNoSeek;
    rw->read = SinkNoRead;
    rw->write = SinkWrite;
    rw->close = SinkClose;
    rw->hidden.unknown.data1 = &png;
    // The 1 has the save close rw, which frees it through SinkClose, so it must not be freed again
    // below.
    ok = IMG_SavePNG_RW(s, rw, 1) == 0;
  }
  if (s) SDL_FreeSurface(s);
  return ok;
}
