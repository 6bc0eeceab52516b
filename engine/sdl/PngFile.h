#pragma once
// Writes 24-bit RGB rows (top to bottom) as a PNG file: encoded into memory
// first, then written whole through engine/OutputFile (a regular file
// replaced, a device or a FIFO with a reader written through). False with
// `why` when it can't (a FIFO nobody reads, a full device, the encoder).
#include <cstdint>
#include <string>
#include <vector>

bool SavePngRgb(const std::vector<uint8_t>& rgb, int width, int height, const std::string& path, std::string& why);
