// The real renderer (the headless backend's software renderer) over a raster
// cache folder: a second launch draws the same frame without rasterising, a
// damaged entry or a changed picture is rasterised again, a folder it can't
// use changes nothing on the screen, a scene change lets the last scene's
// textures go, so does a full-screen cover what it hides, and idle warming
// fills the cache for the other scenes.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/Assets.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/FreedMemory.h"
#include "engine/Hash64.h"
#include "engine/Image.h"
#include "engine/Prefs.h"
#include "engine/Text.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/sdl/SvgRaster.h"
#include "support/LogCapture.h"
#include "support/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

// Needs a live Engine, since the object is made through Engine::Current(); scene builders meet
// this because they run when a scene loads. The sprite name doubles as the object's name.
void Picture(GameObject* canvas, const std::string& sprite, Vec3 at, Vec2 size, float rotationDeg = 0) {
  GameObject* o = Engine::Current().CreateObject(sprite, canvas);
  o->SetLocalPosition(at);
  o->SetLocalRotation(rotationDeg);
  o->AddBehaviour<Image>(sprite, size);
}

GameObject* NewCanvas() {
  GameObject* canvas = Engine::Current().CreateObject("Canvas");
  canvas->AddBehaviour<Canvas>();
  return canvas;
}

// A label costs one texture but no raster cache entry, so scene One holds three textures yet only
// two cache hits are expected when it is drawn from disk.
void Label(GameObject* canvas, const std::string& text) {
  GameObject* o = Engine::Current().CreateObject("Label", canvas);
  o->SetLocalPosition({0, -300, 0});
  o->AddBehaviour<Text>(text, 40.f, Color{1, 1, 1, 1});
}

// An engine on the headless backend with two scenes: both on the full-screen
// backdrop, one with a tile, the other with a star.
struct Session {
  // Declared before the engine, which is built on it: members are destroyed in reverse order, so
  // the backend outlives the engine even without the explicit reset in the destructor.
  HeadlessBackend backend;
  std::unique_ptr<Engine> engine;

  // With no cacheDir the session runs without a cache folder. The scale multiplies picture sizes
  // into pixels: the 96 x 96 star is keyed as 192 x 192 at scale 2. Preferences are opened in
  // memory before the engine is constructed.
  explicit Session(const std::optional<std::string>& cacheDir, float scale = 1.f) : backend(scale, cacheDir) {
    Prefs::Current().OpenInMemory();
    engine = std::make_unique<Engine>(backend);
    // These builders only run when LoadScene picks their scene, so a session that never enters a
    // scene rasterises nothing on its behalf.
    engine->Scenes().Add("One", [] {
      GameObject* c = NewCanvas();
      Picture(c, "background", {0, 0, 0}, {720, 1280});
      Picture(c, "tile_line", {-200, 300, 0}, {110, 110});
      Label(c, "One");
    });
    engine->Scenes().Add("Two", [] {
      GameObject* c = NewCanvas();
      Picture(c, "background", {0, 0, 0}, {720, 1280});
      Picture(c, "icon_star", {150, 200, 0}, {96, 96});
      Label(c, "Two");
    });
    // A button drawn at other proportions than its picture's own.
    engine->Scenes().Add("Button", [] {
      GameObject* c = NewCanvas();
      Picture(c, "background", {0, 0, 0}, {720, 1280});
      Picture(c, "button", {0, 200, 0}, {440, 128});
    });
  }
  ~Session() { engine.reset(); }
  SdlRenderer& Draw() { return backend.Draw(); }

  // Loads the scene and draws its first frame.
  std::vector<uint8_t> Enter(const std::string& scene) {
    // Runs two frames in all, one here and one in Frame(). Textures of the previous scene are
    // still held after the first and released by the second, so a test that needs the state in
    // between must call LoadScene and RunFrame itself.
    engine->LoadScene(scene);
    engine->RunFrame();
    return Frame();
  }
  std::vector<uint8_t> Frame() {
    engine->RequestRender();
    engine->RunFrame();
    // EXPECT rather than ASSERT, because gtest's fatal assertions can't be used in a function that
    // returns a value. After a failure the caller still gets whatever is in rgb, possibly nothing.
    EXPECT_EQ(engine->FatalError(), "");
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    EXPECT_TRUE(backend.ReadFrame(rgb, w, h));
    return rgb;
  }
};

class RasterCacheDraw : public ::testing::Test {
 protected:
  // The asset root is shared by the whole process. Setting it both before and after each test
  // keeps the one test that moves it from affecting others.
  RasterCacheDraw() { Assets::SetRoot(AQ_ASSETS_DIR); }
  ~RasterCacheDraw() override { Assets::SetRoot(AQ_ASSETS_DIR); }

  // Hashes the SVG as it is on disk at the time of the call, under the current asset root, so the
  // same arguments give another key once the file is edited. The width and height are the pixels
  // asked for, scale included.
  RasterKey Key(const std::string& sprite, int w, int h) const {
    const std::string svg = Assets::ReadFile(Assets::SvgPath(sprite));
    return {sprite, w, h, Hash64(svg.data(), svg.size())};
  }
  // Opens a cache of its own on the folder just to work out the path, so the hit count of a
  // session's cache is left alone.
  std::string EntryOf(const std::string& sprite, int w, int h) const {
    return RasterCache(cache.Path()).EntryPath(Key(sprite, w, h));
  }

  // Lives for the whole test, so lines from successive sessions add up; tests with several
  // sessions compare against an earlier count or expect a total.
  LogCapture log;
  ScratchDir cache;
};

TEST_F(RasterCacheDraw, ASecondRendererOverTheSameFolderDrawsTheSameFrameWithoutRasterising) {
  std::vector<uint8_t> first;
  {
    Session s(cache.Path());
    // The rasteriser's count runs on across sessions and tests, so only differences from a
    // starting value mean anything.
    const int before = SvgRaster::Count();
    first = s.Enter("One");
    EXPECT_EQ(SvgRaster::Count() - before, 2) << "the backdrop and the tile";
  }
  EXPECT_TRUE(fs::exists(EntryOf("background", 720, 1280)));
  EXPECT_TRUE(fs::exists(EntryOf("tile_line", 110, 110)));

  Session again(cache.Path());
  const int before = SvgRaster::Count();
  EXPECT_EQ(again.Enter("One"), first);
  EXPECT_EQ(SvgRaster::Count(), before);
  EXPECT_EQ(again.Draw().Cache()->Hits(), 2);
  EXPECT_EQ(log.Count("raster cache: " + cache.Path()), 0) << "nothing refused";
}

// What a scene draws from old entries is in use: past the cache's bound
// they would go after an entry nothing drew, however old their files were.
TEST_F(RasterCacheDraw, EntriesDrawnFromAreInUseHoweverOldTheirFiles) {
  {
    Session s(cache.Path());
    s.Enter("One");
    s.Enter("Two");
  }
  const std::string backdrop = EntryOf("background", 720, 1280), tile = EntryOf("tile_line", 110, 110),
                    star = EntryOf("icon_star", 96, 96);
  const struct {
    const std::string& entry;
    int hours;
  } ages[] = {{backdrop, 30}, {tile, 20}, {star, 10}};
  for (const auto& a : ages) {
    ASSERT_TRUE(fs::exists(a.entry)) << a.entry;
    // Ages the files so that the star is the newest at 10 hours. Unless loading renews an entry's
    // time, the backdrop at 30 hours and the tile at 20 would stay older than it and the last two
    // checks would fail.
    fs::last_write_time(a.entry, fs::file_time_type::clock::now() - std::chrono::hours(a.hours));
  }
  Session again(cache.Path());
  again.Enter("One");
  // Rules out a false pass: had the entries been rasterised and stored again, their files would be
  // new without any load having renewed them.
  ASSERT_EQ(again.Draw().Cache()->Hits(), 2);
  EXPECT_GT(fs::last_write_time(backdrop), fs::last_write_time(star));
  EXPECT_GT(fs::last_write_time(tile), fs::last_write_time(star));
}

TEST_F(RasterCacheDraw, ADamagedEntryIsRasterisedAgainAndReplacedAndTheFrameIsTheSame) {
  struct Case {
    const char* damage;
    void (*apply)(std::string& bytes);
  };
  // The backdrop's pixels take 720 x 1280 x 4 = 3,686,400 bytes at the end of the entry, so the
  // byte 1000 from the end is pixel data. Byte 20 is the low byte of the height, and flipping its
  // lowest bit turns 1280 into 1281.
  const Case cases[] = {
      {"truncated", [](std::string& b) { b.resize(b.size() / 2); }},
      {"a flipped pixel byte", [](std::string& b) { b[b.size() - 1000] ^= 0x10; }},
      {"a wrong header field (the pixel height)", [](std::string& b) { b[20] ^= 0x01; }},
  };
  std::vector<uint8_t> clean;
  {
    Session s(cache.Path());
    clean = s.Enter("One");
  }
  const std::string entry = EntryOf("background", 720, 1280);
  std::ifstream in(entry, std::ios::binary);
  const std::string good{std::istreambuf_iterator<char>(in), {}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    // Each case starts from the sound bytes read once above, so damage doesn't pile up from case
    // to case.
    std::string bytes = good;
    c.apply(bytes);
    // The temporary stream is closed at the end of this statement, so the damaged bytes are on
    // disk before the session opens the folder.
    std::ofstream(entry, std::ios::binary | std::ios::trunc) << bytes;
    const int warned = log.Count("warning: raster cache: " + entry + ": ");

    Session s(cache.Path());
    const int before = SvgRaster::Count();
    EXPECT_EQ(s.Enter("One"), clean);
    EXPECT_EQ(SvgRaster::Count() - before, 1) << "the backdrop alone";
    EXPECT_EQ(log.Count("warning: raster cache: " + entry + ": "), warned + 1);
    std::ifstream replaced(entry, std::ios::binary);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print megabytes of binary on a mismatch.
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(replaced), {}) == good) << "replaced by a sound entry";
  }
}

TEST_F(RasterCacheDraw, AChangedPictureIsRasterisedAgain) {
  ScratchDir assets;
  fs::copy(AQ_ASSETS_DIR, assets.Path(), fs::copy_options::recursive);
  Assets::SetRoot(assets.Path());
  std::vector<uint8_t> before;
  {
    Session s(cache.Path());
    before = s.Enter("One");
  }
  // Must be taken before the edit, since the path depends on the SVG's current bytes.
  const std::string oldEntry = EntryOf("tile_line", 110, 110);
  {
    // The inner block closes the stream, so the appended text is flushed before EntryOf reads the
    // file again. A trailing XML comment changes the hash but not the drawing, which is why the
    // frame must still match.
    std::ofstream svg(Assets::SvgPath("tile_line"), std::ios::app);
    svg << "<!-- an edit: the same picture, other bytes -->\n";
  }
  const std::string newEntry = EntryOf("tile_line", 110, 110);
  ASSERT_NE(newEntry, oldEntry);

  Session s(cache.Path());
  const int count = SvgRaster::Count();
  EXPECT_EQ(s.Enter("One"), before);
  EXPECT_EQ(SvgRaster::Count() - count, 1) << "the tile, not the backdrop";
  EXPECT_TRUE(fs::exists(newEntry));
}

TEST_F(RasterCacheDraw, AFolderItCannotUseChangesNothingOnTheScreen) {
  std::vector<uint8_t> uncached;
  {
    Session s(std::nullopt);
    uncached = s.Enter("One");
  }
  std::ofstream(cache.File("plain-file")) << "x";
  // No folder can be made beneath a regular file, so this path fails whatever the user's
  // permissions.
  Session s(cache.File("plain-file/raster"));
  EXPECT_FALSE(s.Draw().Cache()->Usable());
  EXPECT_EQ(s.Enter("One"), uncached);
  EXPECT_EQ(s.Enter("Two").size(), uncached.size());
  EXPECT_EQ(log.Count("raster cache: cannot use " + cache.File("plain-file/raster")), 1);
}

TEST_F(RasterCacheDraw, TheLastScenesTexturesGoOnceTheNextHasDrawnItsFirstFrame) {
  Session s(cache.Path());
  s.Enter("One");
  EXPECT_EQ(s.Draw().TextureCount(), 3u) << "backdrop, tile, label";
  s.engine->LoadScene("Two");
  s.engine->RunFrame();
  EXPECT_EQ(s.Draw().TextureCount(), 3u) << "nothing goes before the new scene draws";
  const int count = SvgRaster::Count();
  s.Frame();
  EXPECT_EQ(s.Draw().TextureCount(), 3u) << "backdrop, star, label: the tile and the old label went";
  EXPECT_EQ(SvgRaster::Count() - count, 1) << "the backdrop was kept, the star is new";
  EXPECT_EQ(log.Count("renderer: released 1 pictures and 1 texts"), 1);

  // Back in the first scene the tile comes from the cache.
  const int hits = s.Draw().Cache()->Hits();
  s.Enter("One");
  EXPECT_EQ(SvgRaster::Count() - count, 1);
  // One hit, not two: the backdrop's texture was held throughout because both scenes draw it, so
  // only the tile is read from disk.
  EXPECT_EQ(s.Draw().Cache()->Hits() - hits, 1);
  EXPECT_EQ(s.Draw().TextureCount(), 3u);
}

TEST_F(RasterCacheDraw, WhatAFullScreenCoverHidesGoesAndComesBackFromTheCacheTheSame) {
  Session s(cache.Path());
  const std::vector<uint8_t> open = s.Enter("One");
  ASSERT_EQ(s.Draw().TextureCount(), 3u) << "backdrop, tile, label";
  GameObject* c = NewCanvas();
  GameObject* cover = s.engine->CreateObject("Cover", c);
  cover->AddBehaviour<Image>("", Vec2{720, 1280}, Color{0.1f, 0.1f, 0.2f, 1});
  // Clears any note left by earlier work, so that the true result below can only come from what
  // the cover released.
  FreedMemory::ReturnIfNoted();
  const std::vector<uint8_t> covered = s.Frame();
  EXPECT_EQ(s.Draw().TextureCount(), 0u) << "nothing under the cover is held";
  EXPECT_TRUE(FreedMemory::ReturnIfNoted()) << "and the idle window gives their memory back";
  EXPECT_NE(covered, open);

  const int rasterised = SvgRaster::Count();
  const int hits = s.Draw().Cache()->Hits();
  cover->SetActive(false);
  EXPECT_EQ(s.Frame(), open);
  EXPECT_EQ(s.Draw().TextureCount(), 3u);
  EXPECT_EQ(SvgRaster::Count(), rasterised);
  EXPECT_EQ(s.Draw().Cache()->Hits() - hits, 2) << "the backdrop and the tile";
}

TEST_F(RasterCacheDraw, AnEntryOfThePicturesOwnProportionsIsRasterisedAgainAtTheDrawnOnes) {
  // As an earlier rasteriser stored the button: at 440 x 120, its own proportions.
  const std::vector<uint8_t> kept(440 * 120 * 4, 0x80);
  // Stored under the key for 440 x 128 but with 120 rows of pixels, so the entry is found by its
  // key and only its pixel size gives it away.
  ASSERT_TRUE(RasterCache(cache.Path()).Store(Key("button", 440, 128), 440, 120, kept.data(), 440 * 4));
  std::vector<uint8_t> fresh;
  {
    ScratchDir other;
    Session s(other.Path());
    fresh = s.Enter("Button");
  }
  Session s(cache.Path());
  const int count = SvgRaster::Count();
  EXPECT_EQ(s.Enter("Button"), fresh);
  EXPECT_EQ(SvgRaster::Count() - count, 2) << "the backdrop and the button";
  int w = 0, h = 0;
  // The key, and so the path, is the same for the old entry and the new one; the stored pixel size
  // is what shows the replacement.
  ASSERT_TRUE(RasterCache(cache.Path()).Has(Key("button", 440, 128), &w, &h));
  EXPECT_EQ(w, 440);
  EXPECT_EQ(h, 128) << "replaced by the button at the size drawn";
}

TEST_F(RasterCacheDraw, IdleWarmingFillsTheCacheForTheOtherSceneAndMakesNoTexture) {
  {
    Session s(cache.Path());  // at 720 x 1280: the index learns what each scene draws
    s.Enter("One");
    // Button is never entered, so the index doesn't learn it; entering it here would add its
    // picture to the warming counted below.
    s.Enter("Two");
  }
  ASSERT_TRUE(fs::exists(cache.File("scenes.json")));

  Session s(cache.Path(), 2.f);  // at 1440 x 2560 nothing is in the cache yet
  s.Enter("One");
  const size_t textures = s.Draw().TextureCount();
  const int count = SvgRaster::Count();
  int calls = 0;
  // Each round starts a piece of warming and waits for it to finish, until nothing is left to
  // warm. The limit of 100 turns warming that never ends into a failure instead of a hang.
  while (s.Draw().WarmWhileIdle() && calls < 100) {
    s.Draw().FinishWarming();
    ++calls;
  }
  EXPECT_LT(calls, 100);
  EXPECT_EQ(SvgRaster::Count() - count, 1) << "the star: the backdrop at this size is there already";
  EXPECT_TRUE(fs::exists(EntryOf("icon_star", 192, 192)));
  EXPECT_EQ(s.Draw().TextureCount(), textures) << "warming fills the disk cache only";
  EXPECT_EQ(log.Count("raster cache: warmed icon_star at 192x192 for Two"), 1);

  s.Enter("Two");
  EXPECT_EQ(SvgRaster::Count() - count, 1) << "entering the other scene rasterises nothing";
  EXPECT_FALSE(s.Draw().WarmWhileIdle()) << "and One's pictures at this size are there";
}

}  // namespace
