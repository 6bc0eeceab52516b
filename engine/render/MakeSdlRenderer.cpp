/*
 * Asks SDL what kind of renderer it was given and wraps it in the matching class; if SDL cannot
 * say, GlRenderer is used.
 */
#include "engine/render/MakeSdlRenderer.h"

#include "engine/render/GlRenderer.h"
#include "engine/render/SoftwareRenderer.h"

std::unique_ptr<SdlRenderer> MakeSdlRenderer(SDL_Renderer* renderer, const std::optional<std::string>& cacheDir) {
  SDL_RendererInfo info;
  const bool software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  if (software) return std::make_unique<SoftwareRenderer>(renderer, cacheDir);
  return std::make_unique<GlRenderer>(renderer, cacheDir);
}
