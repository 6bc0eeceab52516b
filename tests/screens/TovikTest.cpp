/*
 * Checks the helpers for clock text, screenshot names, pointer tests, templates and sharing,
 * together with the timed removal of objects. The text cases are plain calls, while the scene
 * cases run a small canvas and step it by frames. The sharing cases draw a frame with the headless
 * backend, send it through a desktop share sheet that records what it was given, and compare the
 * saved picture with the drawn pixels. The current share sheet and the preferences are global, so
 * that fixture sets them before use and puts them back afterwards.
 */
#include "game/screens/Tovik.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/headless/HeadlessBackend.h"
#include "game/screens/AutoDestroy.h"
#include "platform/PlatformTestSupport.h"
#include "platform/share/DesktopShareSheet.h"
#include "support/TestEngine.h"

namespace fs = std::filesystem;

namespace {

struct ClockCase {
  int64_t seconds;
  const char* text;
};

class SecondsToText : public ::testing::TestWithParam<ClockCase> {};

TEST_P(SecondsToText, FormatsHoursMinutesAndSeconds) {
  EXPECT_EQ(Tovik::SecondsToText(GetParam().seconds), GetParam().text);
}

// 3725 seconds is 1 hour, 2 minutes and 5 seconds. Hours neither wrap at a day nor stop at two
// digits, so 86400 gives 24 and 360000 gives 100. A negative time is divided towards zero and each
// part keeps its own sign: -61 is 0 hours, -1 minute and -1 second.
INSTANTIATE_TEST_SUITE_P(Clock, SecondsToText,
                         ::testing::Values(ClockCase{0, "00:00:00"}, ClockCase{3725, "01:02:05"},
                                           ClockCase{360000, "100:00:00"}, ClockCase{-61, "00:-01:-01"},
                                           ClockCase{-3725, "-01:-02:-05"}, ClockCase{86399, "23:59:59"},
                                           ClockCase{86400, "24:00:00"}));

// The expected names are in UTC, so the time zone is fixed for the test, and tzset makes the C
// library read it again. The second time is the last second of 2023, where a wrong zone would
// change the year too.
TEST(Tovik, TheScreenshotNameKeepsASpaceOnEachSideOfEveryHyphenAndNoneInTheTime) {
  const char* old = std::getenv("TZ");
  // Copied at once, because the pointer from getenv may no longer be valid after setenv.
  std::string saved = old ? old : "";
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(Tovik::ScreenshotFileName(1709826302), "2024 - 03 - 07 - 154502.png");
  EXPECT_EQ(Tovik::ScreenshotFileName(1704067199), "2023 - 12 - 31 - 235959.png");
  // A variable that was not set is removed again, since an empty value is not the same as none.
  if (old) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
  tzset();
}

class TovikScene : public ::testing::Test {
 protected:
  // The image is 100 by 100 at the centre of the canvas and has no behaviour that takes input. The
  // template puts its object away from the centre, so a lost layout would show.
  TovikScene() {
    GameObject* canvas = test->CreateObject("Canvas");
    canvas->AddBehaviour<Canvas>();
    GameObject* plain = test->CreateObject("Plain", canvas);
    plain->SetLocalPosition({0, 0, 0});
    plain->AddBehaviour<Image>("", Vec2{100, 100});
    test->Templates().Add("Badge", [](GameObject* parent) {
      GameObject* o = Engine::Current().CreateObject("Badge", parent);
      o->SetLocalPosition({120, -40, 0});
      return o;
    });
    test.Frames(1);
  }
  TestEngine test;
};

// The first point is the centre of the image and the second is far outside its 50 units to each
// side. A frame follows each move so that the new position is taken in before the question is
// asked.
TEST_F(TovikScene, ThePointerIsOverTheUIOverAPlainImageThatReactsToNothing) {
  test.Move({360, 640});
  test.Frames(1);
  EXPECT_TRUE(Tovik::IsPointerOverUIObject());
  test.Move({40, 40});
  test.Frames(1);
  EXPECT_FALSE(Tovik::IsPointerOverUIObject());
}

TEST_F(TovikScene, LoadUIMakesTheTemplateUnderTheCanvasKeepingItsLayout) {
  GameObject* badge = Tovik::LoadUI("Badge");
  EXPECT_EQ(badge->Parent(), test->Find("Canvas"));
  EXPECT_FLOAT_EQ(badge->LocalPosition().x, 120);
  EXPECT_FLOAT_EQ(badge->LocalPosition().y, -40);
}

// A value of -1 means that the object is already gone when the start-up frame ends.
struct DelayCase {
  float delay;
  int lastFrameAlive;  // frames after the start-up frame
};

class AutoDestroyDelay : public ::testing::TestWithParam<DelayCase> {};

TEST_P(AutoDestroyDelay, RemovesItsObjectTheDelayAfterItsStartUp) {
  TestEngine test;
  GameObject* o = test->CreateObject("Spark");
  o->AddBehaviour<AutoDestroy>()->delay = GetParam().delay;
  test.Frames(1);  // start-up
  if (GetParam().lastFrameAlive < 0) {
    EXPECT_FALSE(test->IsAlive(o));
    return;
  }
  // Checking on both sides of a single frame pins the removal exactly: with 2.5 seconds the object
  // is alive after 149 frames and gone after the next.
  test.Frames(GetParam().lastFrameAlive);
  EXPECT_TRUE(test->IsAlive(o));
  test.Frames(1);
  EXPECT_FALSE(test->IsAlive(o));
}

// 2.5 s after the start-up frame is 150 frames later.
INSTANTIATE_TEST_SUITE_P(Delays, AutoDestroyDelay, ::testing::Values(DelayCase{0, -1}, DelayCase{2.5f, 149}));

// A really drawn frame (the headless backend) shared through the desktop share sheet.
class ShareScreenshot : public ::testing::Test {
 protected:
  // The asset root and the preferences are set before the engine is made, and one frame is drawn
  // so that a picture exists. The rectangle's centre at (-200, 300) from the middle of the canvas
  // is (160, 340) from its top left.
  ShareScreenshot() : sheet([this](const std::string& text) { clipboard = text; return true; }, "com.aqueduct.game") {
    Log::SetQuiet(true);
    Assets::SetRoot(AQ_ASSETS_DIR);
    Prefs::Current().Open(dir.Path());
    engine = std::make_unique<Engine>(backend);
    ShareSheet::SetCurrent(&sheet);
    GameObject* canvas = engine->CreateObject("Canvas");
    canvas->AddBehaviour<Canvas>();
    GameObject* red = engine->CreateObject("Red", canvas);
    red->SetLocalPosition({-200, 300, 0});
    red->AddBehaviour<Image>("", Vec2{200, 100}, Color::Hex(0xC94A4A));
    engine->RunFrame();
  }
  ~ShareScreenshot() override {
    // The engine goes first, while the sheet and the preferences it may use are still in place.
    // The preferences then move to memory before the scratch directory is destroyed.
    engine.reset();
    ShareSheet::SetCurrent(nullptr);
    Prefs::Current().OpenInMemory();
  }

  // Members are destroyed in reverse order, so the backend must stand before the engine that uses
  // it, and the clipboard text before the sheet whose callback writes to it.
  ScratchDir dir;
  HeadlessBackend backend;
  std::string clipboard;
  DesktopShareSheet sheet;
  std::unique_ptr<Engine> engine;
};

TEST_F(ShareScreenshot, SavesTheDrawnFrameAsAPngInTheDataDirectoryAndSharesIt) {
  GameObject* owner = engine->CreateObject("Sharer");
  engine->StartRoutine(owner, Tovik::ShareScreenshot("Look at this"));
  engine->RunFrame();

  ASSERT_EQ(sheet.Shared().size(), 1u);
  const ShareIntent& intent = sheet.Shared()[0];
  EXPECT_EQ(intent.extraText, "Look at this");
  EXPECT_EQ(intent.type, "image/png");
  EXPECT_EQ(intent.extraStream.rfind("content://com.aqueduct.game.fileprovider/", 0), 0u) << intent.extraStream;
  fs::path file = intent.filePath;
  EXPECT_EQ(file.parent_path(), fs::path(dir.Path()));
  // The name holds the current time, so only its length is compared, against a sample in the same
  // format.
  EXPECT_EQ(file.filename().string().size(), std::string("2024 - 03 - 07 - 154502.png").size());

  std::vector<uint8_t> drawn;
  int w = 0, h = 0;
  ASSERT_TRUE(backend.ReadFrame(drawn, w, h));
  SDL_Surface* loaded = IMG_Load(file.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  // The loaded picture may have another pixel layout, so it is brought to three bytes a pixel like
  // the drawn frame.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(rgb, nullptr);
  EXPECT_EQ(rgb->w, w);
  EXPECT_EQ(rgb->h, h);
  int mismatched = 0;
  // Compared row by row because a surface's rows may be padded to its pitch, while the drawn frame
  // is packed at three bytes times the width.
  for (int y = 0; y < h; ++y) {
    const auto* row = static_cast<const uint8_t*>(rgb->pixels) + y * rgb->pitch;
    mismatched += std::memcmp(row, drawn.data() + static_cast<size_t>(y) * w * 3, static_cast<size_t>(w) * 3) != 0;
  }
  SDL_FreeSurface(rgb);
  EXPECT_EQ(mismatched, 0);
  // The red rectangle is in the file: at canvas (160, 340).
  EXPECT_EQ(drawn[(340 * w + 160) * 3], 0xC9);
}

TEST_F(ShareScreenshot, ATextShareGoesToTheClipboard) {
  Tovik::ShareText("Level 12 in 00:01:05");
  EXPECT_EQ(clipboard, "Level 12 in 00:01:05");
  ASSERT_EQ(sheet.Shared().size(), 1u);
  EXPECT_EQ(sheet.Shared()[0].type, "text/plain");
}

}  // namespace
