#pragma once
// Writes 24-bit RGB rows (top to bottom) as a PNG file; false when it can't.
#include <cstdint>
#include <string>
#include <vector>

bool SavePngRgb(const std::vector<uint8_t>& rgb, int width, int height, const std::string& path);
