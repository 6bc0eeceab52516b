/*
 * Encodes a checked frame in memory before touching the path, so a failed encoding leaves an
 * existing file alone.
 */
#include "engine/sdl/PngFile.h"

#include "engine/OutputFile.h"
#include "engine/sdl/PngEncoder.h"

bool SavePngRgb(const std::vector<uint8_t>& rgb, int width, int height, const std::string& path, std::string& why) {
  // A 4 x 2 frame needs 24 bytes; a longer buffer passes.
  if (width <= 0 || height <= 0 || rgb.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 3) {
    why = "no frame to save";
    return false;
  }
  std::string png;
  if (!EncodePngRgb(rgb.data(), width, height, png)) {
    why = "the PNG encoder failed";
    return false;
  }
  return OutputFile::Write(FileOps::System(), path, {png}, false, why);
}
