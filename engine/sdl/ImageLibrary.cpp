/*
 * Finds the SDL2_image functions, either by loading the library at run time or by taking the
 * linked ones, and keeps the outcome for the whole process. Both builds supply a Load() with the
 * same result type, so Get() needs no knowledge of which one it runs. A separate flag records
 * success.
 */
#include "engine/sdl/ImageLibrary.h"

#include <atomic>
#include <cstdlib>
#include <vector>

#include "engine/Log.h"

#ifndef AQ_LAZY_IMAGE
#define AQ_LAZY_IMAGE 0
#endif

namespace {
struct Loading {
  ImageLibrary table{};
  bool ok = false;
  std::string why;
};

// Kept apart from the static in Get() so that Loaded() can ask without setting off a load.
std::atomic<bool> g_loaded{false};

#if AQ_LAZY_IMAGE
#ifndef AQ_IMAGE_LIBRARY
#define AQ_IMAGE_LIBRARY ""
#endif
constexpr const char* kSoname = "libSDL2_image-2.0.so.0";

std::string Version(const ImageLibrary& lib) {
  const SDL_version* v = lib.Linked_Version();
  return std::to_string(v->major) + "." + std::to_string(v->minor) + "." + std::to_string(v->patch);
}

template <class Function>
bool Find(void* library, const char* name, Function& out, std::string& why) {
  out = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
  if (!out) why = std::string("SDL2_image has no ") + name + " (" + SDL_GetError() + ")";
  return out != nullptr;
}

Loading Load() {
  Loading l;
  std::vector<std::string> files;
  if (const char* chosen = std::getenv("AQ_IMAGE_LIBRARY"); chosen && *chosen) {
    files = {chosen};
  } else {
    if (*AQ_IMAGE_LIBRARY) files.push_back(AQ_IMAGE_LIBRARY);
    // The soname is the fallback, skipped when the build already named that same file, so one
    // failure is not tried and reported twice.
    if (files.empty() || files[0] != kSoname) files.push_back(kSoname);
  }
  void* library = nullptr;
  std::string file, tried;
  for (const std::string& f : files) {
    library = SDL_LoadObject(f.c_str());
    if (library) {
      file = f;
      break;
    }
    // Each loader error is kept, since SDL_GetError() holds only the latest.
    tried += (tried.empty() ? "" : "; ") + std::string(SDL_GetError());
  }
  if (!library) {
    l.why = "cannot load SDL2_image (" + tried + ")";
    return l;
  }
  if (!Find(library, "IMG_LoadSizedSVG_RW", l.table.LoadSizedSVG_RW, l.why) ||
      !Find(library, "IMG_Linked_Version", l.table.Linked_Version, l.why)) {
    l.why = "cannot use " + file + ": " + l.why;
    return l;  // left loaded: unloading a library is never worth the risk
  }
  l.ok = true;
  Log::Info("image library: loaded " + file + " (SDL2_image " + Version(l.table) + ")");
  return l;
}
#else
Loading Load() {
  Loading l;
  l.table = {&IMG_LoadSizedSVG_RW, &IMG_Linked_Version};
  l.ok = true;
  return l;
}
#endif
}  // namespace

const ImageLibrary* ImageLibrary::Get(std::string& why) {
  // A failure is kept as well: later calls return null with the same reason and do not try again.
  static const Loading loading = [] {
    Loading l = Load();
    g_loaded = l.ok;
    return l;
  }();
  if (!loading.ok) why = loading.why;
  return loading.ok ? &loading.table : nullptr;
}

bool ImageLibrary::Loaded() { return g_loaded; }
