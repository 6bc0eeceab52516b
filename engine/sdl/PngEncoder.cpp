/*
 * Compresses packed 8-bit RGB rows into a PNG held in the caller's string. The string is emptied,
 * then given to libpng as its io pointer, so the output is appended to it piece by piece. A libpng
 * error jumps back into Encode, which frees the structs and returns false.
 */
#include "engine/sdl/PngEncoder.h"

#include <png.h>
#include <cstddef>

namespace {
void SinkWrite(png_structp png, png_bytep data, size_t size) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}

void SinkFlush(png_structp) {}
void NoWarning(png_structp, png_const_charp) {}
// libpng requires its error handler not to return, so this one jumps to the setjmp in Encode.
void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// libpng reports errors by longjmp back here: nothing in this frame has a
// destructor, and nothing set before the setjmp changes after it.
bool Encode(const uint8_t* rgb, int width, int height, std::string& out) {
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
  png_set_write_fn(png, &out, SinkWrite, SinkFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Rows lie width * 3 bytes apart with no padding: at width 100, row 2 starts at byte 600.
  for (int y = 0; y < height; ++y) png_write_row(png, rgb + static_cast<size_t>(y) * static_cast<size_t>(width) * 3);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}
}  // namespace

bool EncodePngRgb(const uint8_t* rgb, int width, int height, std::string& png) {
  png.clear();
  return Encode(rgb, width, height, png);
}
