#pragma once
// Writes 24-bit RGB rows (top to bottom) as a PNG file; false when it can't:
// the target is not a regular file (a FIFO, a device such as /dev/full) or a
// write fails. A partly written file is removed.
#include <cstdint>
#include <string>
#include <vector>

bool SavePngRgb(const std::vector<uint8_t>& rgb, int width, int height, const std::string& path);
