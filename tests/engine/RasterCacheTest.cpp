// The raster cache's folder of entries: what is stored comes back byte for
// byte, anything off in an entry is refused with one log line naming the file
// and the reason, a folder it can't use is no cache, and the folder stays
// under its bound.
#include "engine/RasterCache.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "engine/CacheHome.h"
#include "support/LogCapture.h"
#include "support/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

const RasterKey kKey{"tile_line", 5, 3, 0x1234567890abcdefULL};

// 4 x 3 pixels, asked for at 5 x 3, each byte different.
std::vector<uint8_t> Pixels(int w = 4, int h = 3, uint8_t first = 0) {
  std::vector<uint8_t> p(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint8_t>(first + i * 7);
  return p;
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
void Spit(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}
// Sets a file's modification time `hours` back.
void Age(const std::string& path, int hours) {
  const timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - hours * 3600, 0}};
  ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

TEST(RasterCache, StoredPixelsComeBackAsTheyWereWrittenWhateverTheRowPitch) {
  LogCapture log;
  ScratchDir dir;
  RasterCache cache(dir.Path());
  ASSERT_TRUE(cache.Usable());
  const std::vector<uint8_t> pixels = Pixels();
  // Rows 20 bytes apart in memory, 16 of them pixels.
  std::vector<uint8_t> padded(20 * 3, 0xEE);
  for (int y = 0; y < 3; ++y) std::copy_n(pixels.begin() + y * 16, 16, padded.begin() + y * 20);
  ASSERT_TRUE(cache.Store(kKey, 4, 3, padded.data(), 20));

  auto loaded = cache.Load(kKey);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->Width(), 4);
  EXPECT_EQ(loaded->Height(), 3);
  EXPECT_EQ(std::vector<uint8_t>(loaded->Data(), loaded->Data() + pixels.size()), pixels);
  EXPECT_EQ(fs::file_size(cache.EntryPath(kKey)), 64u + pixels.size()) << "a 52-byte header and the name, to 16";
  EXPECT_TRUE(cache.Has(kKey));
  EXPECT_EQ(cache.Hits(), 1);
  for (const auto& e : fs::directory_iterator(dir.Path()))
    EXPECT_EQ(e.path().extension(), ".raster") << "no temporary file is left: " << e.path();

  // Another size, another picture or other SVG content: another entry.
  for (RasterKey other :
       {RasterKey{kKey.picture, 6, 3, kKey.contentHash}, RasterKey{"tile_angle", 5, 3, kKey.contentHash},
        RasterKey{kKey.picture, 5, 3, kKey.contentHash + 1}}) {
    EXPECT_FALSE(cache.Load(other)) << cache.EntryPath(other);
    EXPECT_FALSE(cache.Has(other));
  }
  EXPECT_EQ(cache.Refused(), 0) << "a missing entry is a plain miss";
  EXPECT_EQ(log.Count("raster cache:"), 0);
}

// Every field of the header, the size and the pixels are checked: a damaged
// entry is refused with one line naming the file and the reason, and the
// next store replaces it.
TEST(RasterCache, AnyDamageToAnEntryIsRefusedWithOneLineNamingTheFileAndTheReason) {
  struct Case {
    const char* damage;
    std::function<void(std::string& bytes)> apply;
    const char* reason;
  };
  auto at = [](size_t offset, char value) { return [=](std::string& b) { b[offset] = value; }; };
  const Case cases[] = {
      {"truncated by a byte", [](std::string& b) { b.pop_back(); }, "bytes, not the 112 of 4x3 pixels"},
      {"a byte too many", [](std::string& b) { b.push_back(0); }, "bytes, not the 112 of 4x3 pixels"},
      {"shorter than a header", [](std::string& b) { b.resize(40); }, "shorter than an entry's header"},
      {"empty", [](std::string& b) { b.clear(); }, "shorter than an entry's header"},
      {"a flipped pixel byte", [](std::string& b) { b[64 + 21] ^= 0x01; }, "pixels do not match their checksum"},
      {"magic", at(0, 'X'), "not a raster cache entry"},
      {"format version", at(8, 2), "format version 2, not 1"},
      {"pixel layout", at(12, 'B'), "not in the RGBA layout"},
      {"pixel width and height swapped", [](std::string& b) { b[16] = 3, b[20] = 4; },
       "pixels do not match their checksum"},
      {"pixel width", at(17, 1), "bytes, not the"},
      {"asked width", at(24, 6), "made for 6x3 pixels, not 5x3"},
      {"content hash", at(39, 0x13), "made from other SVG content"},
      {"pixel checksum", [](std::string& b) { b[40] ^= 0x5a; }, "pixels do not match their checksum"},
      {"name length", at(48, 8), "holds the picture \"tile_lin\", not \"tile_line\""},
      {"name", at(52, 'T'), "holds the picture \"Tile_line\""},
      {"header padding", at(63, 1), "header padding not zero"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    LogCapture log;
    ScratchDir dir;
    RasterCache cache(dir.Path());
    const std::vector<uint8_t> pixels = Pixels();
    ASSERT_TRUE(cache.Store(kKey, 4, 3, pixels.data(), 16));
    const std::string path = cache.EntryPath(kKey);
    std::string bytes = Slurp(path);
    c.apply(bytes);
    Spit(path, bytes);

    EXPECT_FALSE(cache.Load(kKey));
    EXPECT_EQ(cache.Refused(), 1);
    ASSERT_EQ(log.Count("raster cache:"), 1);
    EXPECT_TRUE(log.Has("warning: raster cache: " + path + ": ")) << log.Lines()[0];
    EXPECT_TRUE(log.Has(c.reason)) << log.Lines()[0];

    ASSERT_TRUE(cache.Store(kKey, 4, 3, pixels.data(), 16));
    auto again = cache.Load(kKey);
    ASSERT_TRUE(again);
    EXPECT_EQ(std::vector<uint8_t>(again->Data(), again->Data() + pixels.size()), pixels);
  }
}

// What is not a regular file is never mapped: a folder or a symlink in the
// entry's place is refused, then replaced.
TEST(RasterCache, WhatIsNotARegularFileInAnEntrysPlaceIsRefusedThenReplaced) {
  const std::vector<uint8_t> pixels = Pixels();
  for (const char* what : {"folder", "symlink"}) {
    SCOPED_TRACE(what);
    LogCapture log;
    ScratchDir dir;
    RasterCache cache(dir.Path());
    const std::string path = cache.EntryPath(kKey);
    if (std::string(what) == "folder") {
      fs::create_directory(path);
    } else {
      ASSERT_TRUE(cache.Store({"other", 5, 3, 1}, 4, 3, pixels.data(), 16));
      fs::create_symlink(cache.EntryPath({"other", 5, 3, 1}), path);
    }
    EXPECT_FALSE(cache.Load(kKey));
    EXPECT_FALSE(cache.Has(kKey));
    EXPECT_EQ(log.Count("warning: raster cache: " + path), 1);
    if (std::string(what) == "folder") fs::remove(path);  // a rename can't replace a folder
    ASSERT_TRUE(cache.Store(kKey, 4, 3, pixels.data(), 16));
    EXPECT_TRUE(cache.Load(kKey));
  }
}

TEST(RasterCache, AFolderItCannotUseIsNoCacheAndSaysSoOnce) {
  ScratchDir dir;
  std::ofstream(dir.File("plain-file")) << "x";
  const std::vector<uint8_t> pixels = Pixels();
  for (const std::string& folder : {dir.File("plain-file/cache"), dir.File("plain-file"), std::string()}) {
    SCOPED_TRACE(folder);
    LogCapture log;
    RasterCache cache(folder);
    EXPECT_FALSE(cache.Usable());
    EXPECT_FALSE(cache.Store(kKey, 4, 3, pixels.data(), 16));
    EXPECT_FALSE(cache.Load(kKey));
    EXPECT_FALSE(cache.Has(kKey));
    EXPECT_EQ(log.Count("warning: raster cache:"), 1);
    EXPECT_EQ(log.Count("pictures are rasterised at every launch"), 1);
  }
}

// Past its bound the folder loses its oldest entries until it is three
// quarters full; a temporary file left by a store killed long ago goes too,
// one being written now stays.
TEST(RasterCache, PastItsBoundTheOldestEntriesGo) {
  LogCapture log;
  ScratchDir dir;
  const std::vector<uint8_t> pixels = Pixels(32, 32);  // 4 KiB + 64 bytes an entry
  const uint64_t entry = pixels.size() + 64;
  RasterCache cache(dir.Path(), 10 * entry);
  const std::string oldTemporary = dir.File("x-1x1-0.raster.tmp.1.1"),
                    newTemporary = dir.File("x-1x1-0.raster.tmp.1.2");
  Spit(oldTemporary, "half");
  Spit(newTemporary, "half");
  Age(oldTemporary, 1);
  std::vector<RasterKey> keys;
  for (int i = 0; i < 10; ++i) {
    keys.push_back({"picture" + std::to_string(i), 32, 32, 7});
    ASSERT_TRUE(cache.Store(keys.back(), 32, 32, pixels.data(), 32 * 4));
    Age(cache.EntryPath(keys.back()), 100 - i);  // picture0 the oldest
  }
  EXPECT_EQ(log.Count("removed"), 0) << "ten entries fit";
  ASSERT_TRUE(cache.Store({"picture10", 32, 32, 7}, 32, 32, pixels.data(), 32 * 4));
  EXPECT_EQ(log.Count("raster cache: removed the 4 oldest entries"), 1);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(cache.Has(keys[static_cast<size_t>(i)]), i >= 4) << i;
  EXPECT_TRUE(cache.Has({"picture10", 32, 32, 7}));
  EXPECT_FALSE(fs::exists(oldTemporary));
  EXPECT_TRUE(fs::exists(newTemporary));
}

// An entry loaded (a picture drawn from it) is one in use, however old its
// file: past the bound, the entries nothing loaded go first, and those
// loaded stay.
TEST(RasterCache, PastItsBoundTheEntriesInUseStayHoweverOldTheirFiles) {
  LogCapture log;
  ScratchDir dir;
  const std::vector<uint8_t> pixels = Pixels(32, 32);
  RasterCache cache(dir.Path(), 10 * (pixels.size() + 64));
  std::vector<RasterKey> keys;
  for (int i = 0; i < 10; ++i) {
    keys.push_back({"picture" + std::to_string(i), 32, 32, 7});
    ASSERT_TRUE(cache.Store(keys.back(), 32, 32, pixels.data(), 32 * 4));
    Age(cache.EntryPath(keys.back()), 100 - i);  // picture0 the oldest
  }
  for (size_t used : {0, 3}) ASSERT_TRUE(cache.Load(keys[used])) << used;
  ASSERT_TRUE(cache.Store({"picture10", 32, 32, 7}, 32, 32, pixels.data(), 32 * 4));
  EXPECT_EQ(log.Count("raster cache: removed the 4 oldest entries"), 1);
  // picture1, 2, 4 and 5 go: the oldest of those nothing used.
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(cache.Has(keys[i]), i == 0 || i == 3 || i >= 6) << "picture" << i;
}

TEST(RasterCache, TheDefaultFolderIsTheXdgCacheHomesElseTheHomeFolders) {
  const std::string savedXdg = std::getenv("XDG_CACHE_HOME") ? std::getenv("XDG_CACHE_HOME") : "";
  const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("XDG_CACHE_HOME", "/x/cache", 1);
  ::setenv("HOME", "/home/h", 1);
  EXPECT_EQ(DefaultCacheDir(), "/x/cache/aqueduct");
  ::setenv("XDG_CACHE_HOME", "", 1);
  EXPECT_EQ(DefaultCacheDir(), "/home/h/.cache/aqueduct");
  ::unsetenv("HOME");
  EXPECT_EQ(DefaultCacheDir(), "") << "wanted, but no place for it";
  ::setenv("HOME", savedHome.c_str(), 1);
  if (savedXdg.empty())
    ::unsetenv("XDG_CACHE_HOME");
  else
    ::setenv("XDG_CACHE_HOME", savedXdg.c_str(), 1);
}

}  // namespace
