/*
 * Streams RGB rows through libpng to an open descriptor. EncodePngRgb keeps a Sink on its stack
 * and Encode drives libpng, which calls SinkWrite back with each piece of output. A failed write
 * and a libpng error both pass through Fail to the setjmp in Encode, so either ends as a plain
 * false.
 */
#include "engine/sdl/PngEncoder.h"

#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace {
struct Sink {
  int fd;
  bool failed;
};

// One write may take only part of the data: of 8192 bytes with 5000 taken, the loop goes round
// again for 3192. A write of zero bytes counts as a failure, or the loop could spin forever.
void SinkWrite(png_structp png, png_bytep data, size_t size) {
  auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
  while (size > 0) {
    const ssize_t n = ::write(sink->fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      sink->failed = true;
      png_error(png, "write failed");  // does not return
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
}

void SinkFlush(png_structp) {}
void NoWarning(png_structp, png_const_charp) {}
// libpng must not get control back from an error handler; the 1 makes setjmp return nonzero.
void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// libpng reports errors by longjmp back here: nothing in this frame has a
// destructor, and nothing set before the setjmp changes after it.
bool Encode(const uint8_t* rgb, int width, int height, Sink& sink) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, NoWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &sink, SinkWrite, SinkFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, rgb + static_cast<size_t>(y) * static_cast<size_t>(width) * 3);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}
}  // namespace

bool EncodePngRgb(const uint8_t* rgb, int width, int height, int fd) {
  Sink sink{fd, false};
  return Encode(rgb, width, height, sink) && !sink.failed;
}
