// The scene index of the raster cache (scenes.json in the cache folder), read
// as the renderer reads it at its first idle moment: the input is the file's
// bytes, through RasterIndex::Load. Nothing throws; what is read stays within
// the index's bounds and names, Load keeps exactly what Parse accepts, and
// what is written back reads the same again.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzCheck.h"
#include "FuzzFolder.h"
#include "engine/Log.h"
#include "engine/RasterIndex.h"

namespace {

void CheckBounds(const RasterIndex::Scenes& scenes) {
  FUZZ_CHECK(scenes.size() <= RasterIndex::kMaxScenes, "too many scenes");
  for (const auto& [scene, uses] : scenes) {
    FUZZ_CHECK(RasterIndex::IsName(scene), "a scene name that is not a plain name");
    FUZZ_CHECK(uses.size() <= RasterIndex::kMaxUsesPerScene, "too many uses in a scene");
    for (const RasterIndex::Use& u : uses) {
      FUZZ_CHECK(RasterIndex::IsName(u.picture), "a picture name that is not a plain name");
      FUZZ_CHECK(std::isfinite(u.width) && u.width > 0 && u.width <= RasterIndex::kMaxSize, "a width out of range");
      FUZZ_CHECK(std::isfinite(u.height) && u.height > 0 && u.height <= RasterIndex::kMaxSize, "a height out of range");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Log::SetQuiet(true);  // an ignored index warns on every input
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string path = (FuzzFolder("aq-fuzz-index") / "scenes.json").string();
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    FUZZ_CHECK(out.good(), "cannot write the index");
  }
  RasterIndex::Scenes parsed;
  std::string why;
  const bool accepted = RasterIndex::Parse(text, parsed, why);
  FUZZ_CHECK(accepted || !why.empty(), "an index refused without a reason");
  CheckBounds(parsed);

  RasterIndex index;
  index.Load(path);
  FUZZ_CHECK(index.All() == (accepted ? parsed : RasterIndex::Scenes{}), "Load keeps other uses than Parse reads");
  FUZZ_CHECK(index.Changed() == !accepted, "a refused index is not written anew, or an accepted one is");

  RasterIndex::Scenes again;
  FUZZ_CHECK(RasterIndex::Parse(index.Serialise(), again, why), "the index written does not read");
  FUZZ_CHECK(again == index.All(), "the index written reads otherwise");
  return 0;
}
