#include "engine/sdl/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {
// The PNG goes through our own descriptor: SDL's file writer drops write
// errors, so a full disk would pass for a written screenshot.
struct Sink {
  int fd;
  bool failed;
};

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
int SinkClose(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}
}  // namespace

bool SavePngRgb(const std::vector<uint8_t>& rgb, int width, int height, const std::string& path) {
  // O_NONBLOCK: opening a FIFO nobody reads fails at once instead of waiting.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::ftruncate(fd, 0) != 0) {
    ::close(fd);
    return false;
  }
  Sink sink{fd, false};
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgb.data()), width, height, 24,
                                                      width * 3, SDL_PIXELFORMAT_RGB24);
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
    ok = IMG_SavePNG_RW(s, rw, 1) == 0 && !sink.failed;
  }
  if (s) SDL_FreeSurface(s);
  if (::close(fd) != 0) ok = false;
  if (!ok) ::unlink(path.c_str());
  return ok;
}
