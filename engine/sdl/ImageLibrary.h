#pragma once
// SDL2_image, reached through a table of the functions the game calls. The
// game needs it only to rasterise a picture the raster cache does not hold,
// yet linking it pulls a dozen image libraries into every launch (libtiff,
// libjpeg, libwebp, libjbig, libLerc, libdeflate, ...), each loaded, relocated
// and partly resident. So with AQ_LAZY_IMAGE (the default on Linux) it is
// loaded with SDL_LoadObject the first time a picture must be rasterised: a
// launch that finds all its pictures in the cache never loads it. Without
// AQ_LAZY_IMAGE (a static build, such as one for the web) the game links it
// and the table holds the linked functions.
//
// Lifecycle: Get() loads the library on its first call (from any thread; the
// first call does the work, the others wait for it) and keeps it loaded for
// the life of the process: its functions may be on a stack the leak checker
// reads at exit. The file is the one the build found (AQ_IMAGE_LIBRARY, by
// its soname), else libSDL2_image-2.0.so.0; the environment variable
// AQ_IMAGE_LIBRARY names another file to load instead of both.
#include <SDL.h>
#include <SDL_image.h>

#include <string>

struct ImageLibrary {
  decltype(&IMG_LoadSizedSVG_RW) LoadSizedSVG_RW;
  decltype(&IMG_Linked_Version) Linked_Version;

  // The table; null when the library can't be loaded, with the reason in `why`
  // ("cannot load SDL2_image (FILE: the loader's reason)").
  static const ImageLibrary* Get(std::string& why);
  // Whether a call of Get() has loaded it.
  static bool Loaded();
};
