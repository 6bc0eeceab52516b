// The web's PNG encoder (PngEncoder.cpp is the desktop's, on libpng):
// SDL2_image's built-in one, writing through a sink of our own, since SDL's
// file writer drops write errors.
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cerrno>

#include "engine/sdl/PngEncoder.h"

namespace {
struct Sink {
  int fd;
  bool failed;
};

// SDL counts in objects of `size` bytes, not in bytes, so success returns `count` and failure 0.
// Once `failed` is set it stays set, and later calls write nothing more.
size_t SinkWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  auto* sink = static_cast<Sink*>(rw->hidden.unknown.data1);
  const char* p = static_cast<const char*>(data);
  size_t left = size * count;
  while (left > 0 && !sink->failed) {
    const ssize_t n = ::write(sink->fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      sink->failed = true;
      return 0;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return sink->failed ? 0 : count;
}

Sint64 SinkNoSeek(SDL_RWops*, Sint64, int) { return -1; }
Sint64 SinkNoSize(SDL_RWops*) { return -1; }
size_t SinkNoRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
// Frees only the SDL_RWops. The descriptor stays open for the caller who passed it in, and the
// Sink lives on the stack of EncodePngRgb.
int SinkClose(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}
}  // namespace

bool EncodePngRgb(const uint8_t* rgb, int width, int height, int fd) {
  Sink sink{fd, false};
  // The surface borrows the caller's pixels, so freeing it below leaves them alone.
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
    rw->hidden.unknown.data1 = &sink;
    // The 1 hands `rw` over to be closed through SinkClose, so it must not be freed again here.
    // `failed` is checked as well, so a lost write counts even where the encoder reports success.
    ok = IMG_SavePNG_RW(s, rw, 1) == 0 && !sink.failed;
  }
  if (s) SDL_FreeSurface(s);
  return ok;
}
