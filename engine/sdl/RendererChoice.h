#pragma once
// Which renderer a window gets. Up to about the portrait canvas' own size
// (720 x 1280) SDL's software renderer draws a frame in a few milliseconds,
// starts in a few and needs a fifth of a GL context's memory; above it a GPU
// draws for less. A GL that rasterises in software (Mesa's llvmpipe on a
// machine without a GPU) costs ten times the software renderer's CPU for the
// same frame, so the automatic choice never keeps one: it tries GL only where
// a GPU may be there at all, and falls back when the GL it got names a
// software rasteriser. Asked for by name (--gpu), GL is kept whatever it is.
#include <string>

namespace RendererChoice {

enum class Wanted { Auto, Software, Accelerated };

// Whether GL_RENDERER's text names a rasteriser that runs on the CPU.
bool IsSoftwareRasteriser(const std::string& glRenderer);
// Whether the machine may have a GPU: on Linux, a DRM render node; elsewhere
// it cannot be told from here, and the answer is yes.
bool GpuMayBePresent();
// Whether to try the accelerated renderer for a window of `pixels`.
bool TryAccelerated(Wanted wanted, long long pixels, bool gpuMayBePresent);
// Whether to keep an accelerated renderer that came up on `glRenderer`.
bool KeepAccelerated(Wanted wanted, const std::string& glRenderer);

}  // namespace RendererChoice
