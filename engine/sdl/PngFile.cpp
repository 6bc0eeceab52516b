/*
 * Checks the buffer and the target, has EncodePngRgb write the picture, and removes the path if
 * encoding or closing fails.
 */
#include "engine/sdl/PngFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/sdl/PngEncoder.h"

bool SavePngRgb(const std::vector<uint8_t>& rgb, int width, int height, const std::string& path) {
  if (width <= 0 || height <= 0 || rgb.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 3)
    return false;
  // O_NONBLOCK: opening a FIFO nobody reads fails at once instead of waiting.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  struct stat st {};
  // Emptied only once known to be a regular file, which is why open has no O_TRUNC.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::ftruncate(fd, 0) != 0) {
    ::close(fd);
    return false;
  }
  bool ok = EncodePngRgb(rgb.data(), width, height, fd);
  // Closing can still report a delayed write error.
  if (::close(fd) != 0) ok = false;
  if (!ok) ::unlink(path.c_str());
  return ok;
}
