#include "engine/sdl/RendererChoice.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {
constexpr long long kSoftwarePixelLimit = 1'100'000;  // a little over 720 x 1280

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
}  // namespace

namespace RendererChoice {

bool IsSoftwareRasteriser(const std::string& glRenderer) {
  // Mesa's llvmpipe, softpipe and swrast (its old "Software Rasterizer"),
  // Google's SwiftShader, Windows' basic render driver, Apple's software
  // renderer. A GPU driver's name may mention LLVM (radeonsi): not llvmpipe.
  static const char* const kSoftware[] = {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader",
                                          "basic render driver", "apple software renderer", "mesa x11"};
  const std::string name = Lower(glRenderer);
  for (const char* s : kSoftware)
    if (name.find(s) != std::string::npos) return true;
  return false;
}

bool GpuMayBePresent() {
#ifdef __linux__
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
    if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
  return false;
#else
  return true;
#endif
}

bool TryAccelerated(Wanted wanted, long long pixels, bool gpuMayBePresent) {
  if (wanted != Wanted::Auto) return wanted == Wanted::Accelerated;
  return pixels > kSoftwarePixelLimit && gpuMayBePresent;
}

bool KeepAccelerated(Wanted wanted, const std::string& glRenderer) {
  return wanted == Wanted::Accelerated || !IsSoftwareRasteriser(glRenderer);
}

}  // namespace RendererChoice
