// Which renderer a window gets: never a GL that rasterises on the CPU unless
// asked for by name, and GL only for windows larger than the canvas.
#include "engine/sdl/RendererChoice.h"

#include <gtest/gtest.h>

namespace {

using RendererChoice::Wanted;

// A renderer name as GL reports it, and whether it stands for drawing on the CPU.
struct GlName {
  const char* name;
  bool software;
};

class GlRendererName : public ::testing::TestWithParam<GlName> {};

TEST_P(GlRendererName, TellsASoftwareRasteriserFromAGpu) {
  EXPECT_EQ(RendererChoice::IsSoftwareRasteriser(GetParam().name), GetParam().software) << GetParam().name;
  // Asked for by name it is kept; chosen automatically only on a GPU.
  EXPECT_TRUE(RendererChoice::KeepAccelerated(Wanted::Accelerated, GetParam().name));
  // With Auto the name alone decides: a software rasteriser is turned down and anything else is
  // kept.
  EXPECT_EQ(RendererChoice::KeepAccelerated(Wanted::Auto, GetParam().name), !GetParam().software);
}

// The AMD name mentions LLVM and is still a GPU, so that word alone must not count, while zink is
// software here because the name it wraps is llvmpipe. An empty name counts as a GPU.
INSTANTIATE_TEST_SUITE_P(
    Names, GlRendererName,
    ::testing::Values(GlName{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, GlName{"softpipe", true},
                      GlName{"Mesa DRI swrast", true}, GlName{"Software Rasterizer", true},
                      GlName{"Google SwiftShader", true}, GlName{"Microsoft Basic Render Driver", true},
                      GlName{"zink (llvmpipe (LLVM 15.0.6, 256 bits))", true},
                      GlName{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                      GlName{"AMD Radeon RX 6800 (navi21, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
                      GlName{"NVIDIA GeForce RTX 3060/PCIe/SSE2", false}, GlName{"virgl", false},
                      GlName{"Mali-G78", false}, GlName{"", false}));

// What was asked for, the window's size in pixels, whether a GPU may be present, and whether GL
// should be tried first.
struct Window {
  Wanted wanted;
  long long pixels;
  bool gpu;
  bool tryGl;
};

class AcceleratedFirst : public ::testing::TestWithParam<Window> {};

TEST_P(AcceleratedFirst, OnlyForLargeWindowsWhereAGpuMayBeOrWhenAskedFor) {
  const Window& w = GetParam();
  EXPECT_EQ(RendererChoice::TryAccelerated(w.wanted, w.pixels, w.gpu), w.tryGl);
}

// 720 x 1280 is the canvas's own 921,600 pixels and so not larger than it; 1440 x 2560 is four
// times that. Auto needs both the larger window and a possible GPU, Accelerated tries GL with
// neither, and Software refuses it with both.
INSTANTIATE_TEST_SUITE_P(
    Windows, AcceleratedFirst,
    ::testing::Values(Window{Wanted::Auto, 720 * 1280, true, false}, Window{Wanted::Auto, 1440 * 2560, true, true},
                      Window{Wanted::Auto, 1440 * 2560, false, false},
                      Window{Wanted::Accelerated, 720 * 1280, false, true},
                      Window{Wanted::Software, 1440 * 2560, true, false}));

}  // namespace
