#pragma once
// The SDL back end for the renderer SDL gave: SDL's software renderer draws
// through SoftwareRenderer, any other (GL, GLES, WebGL) through GlRenderer.
// Callers hold it as an SdlRenderer and never need to know which it is.
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/render/SdlRenderer.h"

std::unique_ptr<SdlRenderer> MakeSdlRenderer(SDL_Renderer* renderer,
                                             const std::optional<std::string>& cacheDir = std::nullopt);
