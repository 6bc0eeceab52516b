#pragma once
// Encodes 24-bit RGB rows (top to bottom) as a PNG into an open descriptor,
// every write checked, so a full disk never passes for a written file. False
// when the encoder or a write fails. The desktop's (PngEncoder.cpp) is
// libpng's; the web's (PngEncoder.web.cpp) SDL2_image's built-in one, which
// the web build links in anyway.
#include <cstdint>

bool EncodePngRgb(const uint8_t* rgb, int width, int height, int fd);
