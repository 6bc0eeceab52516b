// A raster cache entry as the renderer finds it in the cache folder: the input
// is the file's bytes, read through RasterCache::Load for a fixed key. Every
// input is either a hit or refused (one of the two, never a crash, never an
// exception), the verdict is the one RasterCache::Check gives on the bytes in
// memory, and an accepted entry is byte for byte what Store writes for its
// pixels: nothing but a sound entry gets through.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzCheck.h"
#include "FuzzFolder.h"
#include "engine/Log.h"
#include "engine/RasterCache.h"

namespace {

// The key the corpus entries are made for.
const RasterKey kKey{"fuzz", 4, 3, 0x0123456789abcdefULL};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Log::SetQuiet(true);  // a refused entry warns on every input
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RasterCache cache(FuzzFolder("aq-fuzz-raster").string());
  FUZZ_CHECK(cache.Usable(), "the scratch folder is no cache");
  const std::string path = cache.EntryPath(kKey);
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    FUZZ_CHECK(out.good(), "cannot write the entry");
  }
  int width = 0, height = 0;
  size_t offset = 0;
  const bool sound = RasterCache::Check(data, size, kKey, width, height, offset).empty();

  auto loaded = cache.Load(kKey);
  FUZZ_CHECK(cache.Hits() + cache.Refused() == 1, "a load neither hit nor refused");
  FUZZ_CHECK(loaded.has_value() == sound, "Load and Check disagree");
  FUZZ_CHECK(cache.Has(kKey) || !sound, "a sound entry does not look there");
  if (!loaded) return 0;
  FUZZ_CHECK(loaded->Width() == width && loaded->Height() == height, "the pixel size is not the header's");
  const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  const std::string canonical =
      RasterCache::EncodeHeader(kKey, width, height, RasterCache::PixelChecksum(loaded->Data(), width, height)) +
      std::string(reinterpret_cast<const char*>(loaded->Data()), bytes);
  FUZZ_CHECK(canonical == std::string(reinterpret_cast<const char*>(data), size),
             "an accepted entry is not what a store of its pixels writes");
  return 0;
}
