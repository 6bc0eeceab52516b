// Parts of a window sent without SDL's round trip arrive as they were when
// sent, and only they, and from shared memory a frame does not wait for the
// server to read the frame before it: checked on a private X server (Xvfb),
// read back from the server. Skipped where there is no Xvfb to start.
#if AQ_TEST_X11
// gtest before X's headers, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>
// clang-format off
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// clang-format on
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "engine/sdl/X11Present.h"
#include "support/LogCapture.h"
#include "support/PrivateXServer.h"

namespace {
void Fill(SDL_Surface* s, Uint32 seed) {
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] =
          (seed * 2654435761u + static_cast<Uint32>(x * 7 + y * 131)) & 0xffffff;
}
Uint32 At(SDL_Surface* s, int x, int y) {
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] & 0xffffff;
}
bool Inside(const SDL_Rect& r, int x, int y) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; }

// The window's pixels as the server has them.
XImage* ReadBack(SDL_Window* window, int w, int h) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info)) return nullptr;
  XSync(info.info.x11.display, False);
  return XGetImage(info.info.x11.display, info.info.x11.window, 0, 0, static_cast<unsigned>(w),
                   static_cast<unsigned>(h), AllPlanes, ZPixmap);
}

// A 96 x 64 window on the private server, its surface and its presenter;
// the presenter goes before the window.
struct PresentedWindow {
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;
  std::unique_ptr<X11Present> present;
  ~PresentedWindow() {
    present.reset();
    if (window) SDL_DestroyWindow(window);
  }
};

void OpenWindow(PresentedWindow& w, const char* title, Uint32 flags) {
  // The window's surface as the game has it under X11Present: SDL's own
  // (shared memory), not a texture of a GL renderer behind it. That way no
  // GL driver and none of its threads are in this process either: Mesa's
  // threads still up at exit have crashed LeakSanitizer's thread scan on two cores.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  w.window = SDL_CreateWindow(title, 0, 0, 96, 64, flags);
  ASSERT_NE(w.window, nullptr) << SDL_GetError();
  w.surface = SDL_GetWindowSurface(w.window);
  ASSERT_NE(w.surface, nullptr) << SDL_GetError();
  w.present = X11Present::Make(w.window);
  ASSERT_NE(w.present, nullptr);
}
}  // namespace

TEST(X11Present, AWindowShownWithItsFirstFrameIsNeverEmpty) {
  if (const std::string why = VideoOnPrivateServer(); !why.empty()) GTEST_SKIP() << why;
  PresentedWindow opened;
  ASSERT_NO_FATAL_FAILURE(OpenWindow(opened, "x11 first frame", SDL_WINDOW_HIDDEN));
  auto& [window, surface, present] = opened;
  EXPECT_FALSE(present->PaintsWhenMapped()) << "nothing attached yet";
  present->Attach(surface);
  Fill(surface, 7);
  ASSERT_TRUE(present->PaintsWhenMapped());
  // Mapped, and read back before anything is sent to it: the server painted the frame.
  SDL_ShowWindow(window);
  XImage* image = ReadBack(window, 96, 64);
  ASSERT_NE(image, nullptr);
  int wrong = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 96; ++x)
      if ((XGetPixel(image, x, y) & 0xffffff) != At(surface, x, y) && ++wrong <= 5)
        ADD_FAILURE() << "(" << x << ", " << y << "): " << std::hex << XGetPixel(image, x, y) << " instead of "
                      << At(surface, x, y);
  EXPECT_EQ(wrong, 0);
  XDestroyImage(image);
  present->ClearBackground();
}

TEST(X11Present, SendsTheAreasAsTheyWereWhenShownAndNothingElse) {
  if (const std::string why = VideoOnPrivateServer(); !why.empty()) GTEST_SKIP() << why;
  PresentedWindow opened;
  ASSERT_NO_FATAL_FAILURE(OpenWindow(opened, "x11 present", SDL_WINDOW_SHOWN));
  auto& [window, surface, present] = opened;
  EXPECT_FALSE(present->Show({{0, 0, 8, 8}})) << "nothing attached yet";
  present->Attach(surface);

  // What the window shows at first, through SDL.
  Fill(surface, 1);
  ASSERT_EQ(SDL_UpdateWindowSurface(window), 0);
  SDL_Surface* before = SDL_DuplicateSurface(surface);

  // Frames change everything and show two parts, faster than the server
  // may read them; the last shown is drawn over at once.
  const std::vector<SDL_Rect> areas{{3, 5, 17, 9}, {60, 40, 36, 24}};
  for (Uint32 frame = 2; frame < 6; ++frame) {
    Fill(surface, frame);
    ASSERT_TRUE(present->Show(areas));
  }
  SDL_Surface* shown = SDL_DuplicateSurface(surface);
  Fill(surface, 6);
  // Too large a frame is not sent: SDL's own update is the one for it.
  EXPECT_FALSE(present->Show({{0, 0, 96, 64}, {0, 0, 1024, 64}}));

  XImage* image = ReadBack(window, 96, 64);
  ASSERT_NE(image, nullptr);
  int wrong = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 96; ++x) {
      const bool sent = Inside(areas[0], x, y) || Inside(areas[1], x, y);
      const Uint32 want = At(sent ? shown : before, x, y);
      if ((XGetPixel(image, x, y) & 0xffffff) != want && ++wrong <= 5)
        ADD_FAILURE() << "(" << x << ", " << y << ")" << (sent ? " sent" : " not sent") << ": " << std::hex
                      << XGetPixel(image, x, y) << " instead of " << want;
    }
  EXPECT_EQ(wrong, 0);
  XDestroyImage(image);
  SDL_FreeSurface(before);
  SDL_FreeSurface(shown);
}

// From shared memory two frames take turns at two segments, so a frame never
// waits for the server to read the one just before it. Here the server reads
// nothing of ours while another client holds it (a server grab): two frames
// are shown all the same. (Had the second one waited, it would wait until
// the grab goes; the bound on the wait only keeps such a run from hanging.)
TEST(X11Present, FromSharedMemoryAFrameDoesNotWaitForTheServerToReadTheOneBefore) {
  if (const std::string why = VideoOnPrivateServer(); !why.empty()) GTEST_SKIP() << why;
  LogCapture log;
  PresentedWindow opened;
  ASSERT_NO_FATAL_FAILURE(OpenWindow(opened, "x11 turns", SDL_WINDOW_SHOWN));
  auto& [window, surface, present] = opened;
  if (!log.Has("from shared memory")) GTEST_SKIP() << "the server shares no memory with us";
  present->Attach(surface);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info));
  XSync(info.info.x11.display, False);

  Display* other = XOpenDisplay(std::getenv("DISPLAY"));
  ASSERT_NE(other, nullptr);
  XGrabServer(other);
  XSync(other, False);
  const std::vector<SDL_Rect> areas{{3, 5, 17, 9}, {60, 40, 36, 24}};
  std::mutex m;
  std::condition_variable cv;
  bool shown = false;
  std::thread frames([&] {
    for (Uint32 frame = 1; frame <= 2; ++frame) {
      Fill(surface, frame);
      present->Show(areas);
    }
    std::lock_guard lock(m);
    shown = true;
    cv.notify_one();
  });
  bool waited = false;
  {
    std::unique_lock lock(m);
    waited = !cv.wait_for(lock, std::chrono::seconds(20), [&] { return shown; });
  }
  XUngrabServer(other);
  XCloseDisplay(other);
  frames.join();
  EXPECT_FALSE(waited) << "the second frame waited for the server to read the first";

  // Once the server reads again it shows the second frame's parts.
  XImage* image = ReadBack(window, 96, 64);
  ASSERT_NE(image, nullptr);
  int wrong = 0;
  for (const SDL_Rect& a : areas)
    for (int y = a.y; y < a.y + a.h; ++y)
      for (int x = a.x; x < a.x + a.w; ++x) wrong += (XGetPixel(image, x, y) & 0xffffff) != At(surface, x, y);
  EXPECT_EQ(wrong, 0);
  XDestroyImage(image);
}

#endif
