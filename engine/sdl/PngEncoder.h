#pragma once
// Encodes 24-bit RGB rows (top to bottom) as a PNG into memory (`png`), to be
// written whole afterwards (engine/sdl/PngFile). False when the encoder fails.
// The desktop's (PngEncoder.cpp) is libpng's; the web's (PngEncoder.web.cpp)
// SDL2_image's built-in one, which the web build links in anyway.
#include <cstdint>
#include <string>

bool EncodePngRgb(const uint8_t* rgb, int width, int height, std::string& png);
