#include "engine/sdl/X11Present.h"

#include <SDL_syswm.h>

#include <string>

#include "engine/Log.h"

#if defined(SDL_VIDEO_DRIVER_X11) && !defined(__EMSCRIPTEN__) && !defined(__ANDROID__)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <dlfcn.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstring>

#include <type_traits>

namespace {
// The few calls needed, from the X library SDL itself loaded for the window
// (so nothing more is loaded, and a machine without it never gets here).
struct XCalls {
  decltype(&XGetWindowAttributes) getWindowAttributes = nullptr;
  decltype(&XInitImage) initImage = nullptr;
  decltype(&XCreateGC) createGC = nullptr;
  decltype(&XFreeGC) freeGC = nullptr;
  decltype(&XPutImage) putImage = nullptr;
  decltype(&XFlush) flush = nullptr;
  decltype(&XSync) sync = nullptr;
  decltype(&XSetErrorHandler) setErrorHandler = nullptr;
  decltype(&XCreatePixmap) createPixmap = nullptr;
  decltype(&XFreePixmap) freePixmap = nullptr;
  decltype(&XSetWindowBackgroundPixmap) setBackgroundPixmap = nullptr;
  // Shared memory (the MIT-SHM extension), when SDL loaded its library too.
  decltype(&XShmQueryExtension) shmQuery = nullptr;
  decltype(&XShmAttach) shmAttach = nullptr;
  decltype(&XShmDetach) shmDetach = nullptr;
  decltype(&XShmPutImage) shmPutImage = nullptr;

  bool Load() {
    auto from = [](const char* file, auto&&... calls) {
      void* lib = dlopen(file, RTLD_NOW | RTLD_NOLOAD);
      if (!lib) return false;
      auto get = [lib](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
        return fn != nullptr;
      };
      const bool all = (get(calls.first, calls.second) && ...);
      dlclose(lib);  // SDL's reference keeps it loaded
      return all;
    };
    auto call = [](auto& fn, const char* name) { return std::pair<decltype(fn)&, const char*>(fn, name); };
    if (!from("libX11.so.6", call(getWindowAttributes, "XGetWindowAttributes"), call(initImage, "XInitImage"),
              call(createGC, "XCreateGC"), call(freeGC, "XFreeGC"), call(putImage, "XPutImage"), call(flush, "XFlush"),
              call(sync, "XSync"), call(setErrorHandler, "XSetErrorHandler"), call(createPixmap, "XCreatePixmap"),
              call(freePixmap, "XFreePixmap"), call(setBackgroundPixmap, "XSetWindowBackgroundPixmap")))
      return false;
    if (!from("libXext.so.6", call(shmQuery, "XShmQueryExtension"), call(shmAttach, "XShmAttach"),
              call(shmDetach, "XShmDetach"), call(shmPutImage, "XShmPutImage")))
      shmQuery = nullptr;
    return true;
  }
};

// Whether an X error came while a segment was being attached.
bool g_attachFailed = false;
int OnAttachError(Display*, XErrorEvent*) {
  g_attachFailed = true;
  return 0;
}

class XlibPresent final : public X11Present {
 public:
  XlibPresent(const XCalls& x, Display* display, Window window, const XWindowAttributes& attributes, GC gc)
      : m_x(x), m_display(display), m_window(window), m_attributes(attributes), m_gc(gc) {
    if (m_x.shmQuery && m_x.shmQuery(m_display)) m_shared = Make(m_segments[0]) && Make(m_segments[1]);
    if (!m_shared)
      for (Segment& s : m_segments) Free(s);
  }
  ~XlibPresent() override {
    for (Segment& s : m_segments) Free(s);
    m_x.freeGC(m_display, m_gc);
  }

  bool Shared() const { return m_shared; }

  void Attach(SDL_Surface* surface) override {
    m_surface = nullptr;
    if (!surface || surface->format->BytesPerPixel != 4) return;
    const Visual* v = m_attributes.visual;
    // The surface's pixels as the window's visual has them: anything else
    // would need converting, and SDL's own update is the one for that.
    if (surface->format->Rmask != v->red_mask || surface->format->Gmask != v->green_mask ||
        surface->format->Bmask != v->blue_mask)
      return;
    XImage whole = Header(surface->w, surface->h, static_cast<char*>(surface->pixels), surface->pitch);
    if (!m_x.initImage(&whole)) return;
    m_image = whole;
    m_surface = surface;
  }

  bool Show(const std::vector<SDL_Rect>& areas) override {
    if (!m_surface) return false;
    long long pixels = 0;
    for (const SDL_Rect& a : areas) pixels += static_cast<long long>(std::max(a.w, 0)) * std::max(a.h, 0);
    if (pixels > kMaxSentPixels) return false;
    if (m_shared)
      ShowShared(areas);
    else
      for (const SDL_Rect& a : areas)
        if (a.w > 0 && a.h > 0)
          m_x.putImage(m_display, m_window, m_gc, &m_image, a.x, a.y, a.x, a.y, static_cast<unsigned>(a.w),
                       static_cast<unsigned>(a.h));
    m_x.flush(m_display);
    return true;
  }

  bool PaintsWhenMapped() override {
    if (!m_surface) return false;
    const unsigned w = static_cast<unsigned>(m_surface->w), h = static_cast<unsigned>(m_surface->h);
    Pixmap first = m_x.createPixmap(m_display, m_window, w, h, static_cast<unsigned>(m_attributes.depth));
    if (!first) return false;
    m_x.putImage(m_display, first, m_gc, &m_image, 0, 0, 0, 0, w, h);
    m_x.setBackgroundPixmap(m_display, m_window, first);
    m_x.freePixmap(m_display, first);  // the window holds it while it is its background
    m_x.flush(m_display);
    return true;
  }

  void ClearBackground() override {
    m_x.setBackgroundPixmap(m_display, m_window, None);
    m_x.flush(m_display);
  }

 private:
  // A piece of shared memory the server reads the parts of a frame from;
  // `sent` is the last request that reads it.
  struct Segment {
    XShmSegmentInfo info{};
    bool attached = false;
    unsigned long sent = 0;
  };
  static constexpr size_t kSegmentBytes = static_cast<size_t>(kMaxSentPixels) * 4;

  XImage Header(int w, int h, char* data, int pitch) const {
    XImage image{};
    image.width = w;
    image.height = h;
    image.format = ZPixmap;
    image.data = data;
    image.byte_order = SDL_BYTEORDER == SDL_BIG_ENDIAN ? MSBFirst : LSBFirst;
    image.bitmap_unit = 32;
    image.bitmap_bit_order = image.byte_order;
    image.bitmap_pad = 32;
    image.depth = m_attributes.depth;
    image.bytes_per_line = pitch;
    image.bits_per_pixel = 32;
    image.red_mask = m_attributes.visual->red_mask;
    image.green_mask = m_attributes.visual->green_mask;
    image.blue_mask = m_attributes.visual->blue_mask;
    return image;
  }

  bool Make(Segment& s) {
    s.info.shmid = shmget(IPC_PRIVATE, kSegmentBytes, IPC_CREAT | 0600);
    if (s.info.shmid < 0) return false;
    void* at = shmat(s.info.shmid, nullptr, 0);
    if (at == reinterpret_cast<void*>(-1)) {
      shmctl(s.info.shmid, IPC_RMID, nullptr);
      return false;
    }
    s.info.shmaddr = static_cast<char*>(at);
    s.info.readOnly = True;
    // A server on another machine can't attach it: that is an error, not a crash.
    g_attachFailed = false;
    auto previous = m_x.setErrorHandler(OnAttachError);
    const bool asked = m_x.shmAttach(m_display, &s.info);
    m_x.sync(m_display, False);
    m_x.setErrorHandler(previous);
    shmctl(s.info.shmid, IPC_RMID, nullptr);  // gone once both sides let go
    s.attached = asked && !g_attachFailed;
    if (!s.attached) {
      shmdt(s.info.shmaddr);
      s.info.shmaddr = nullptr;
    }
    return s.attached;
  }

  void Free(Segment& s) {
    if (!s.attached) return;
    m_x.shmDetach(m_display, &s.info);
    m_x.sync(m_display, False);
    shmdt(s.info.shmaddr);
    s = Segment{};
  }

  // The parts copied one after another into a segment, each sent as an
  // image of its own with a note back once the server has read it; the two
  // segments take turns, so a frame writes into the one the server finished
  // with a frame ago (SDL reads the notes as it pumps events, which moves the
  // last request known done on; should the server still be at it, wait).
  void ShowShared(const std::vector<SDL_Rect>& areas) {
    Segment& s = m_segments[m_turn];
    m_turn ^= 1;
    if (s.sent > LastKnownRequestProcessed(m_display)) m_x.sync(m_display, False);
    char* into = s.info.shmaddr;
    for (const SDL_Rect& a : areas) {
      if (a.w <= 0 || a.h <= 0) continue;
      const size_t row = static_cast<size_t>(a.w) * 4;
      for (int y = 0; y < a.h; ++y)
        std::memcpy(into + static_cast<size_t>(y) * row,
                    static_cast<const char*>(m_surface->pixels) + static_cast<size_t>(a.y + y) * m_surface->pitch +
                        static_cast<size_t>(a.x) * 4,
                    row);
      XImage part = Header(a.w, a.h, into, static_cast<int>(row));
      part.obdata = reinterpret_cast<char*>(&s.info);
      m_x.initImage(&part);
      m_x.shmPutImage(m_display, m_window, m_gc, &part, 0, 0, a.x, a.y, static_cast<unsigned>(a.w),
                      static_cast<unsigned>(a.h), True);
      into += row * static_cast<size_t>(a.h);
    }
    s.sent = NextRequest(m_display) - 1;
  }

  XCalls m_x;
  Display* m_display;
  Window m_window;
  XWindowAttributes m_attributes;
  GC m_gc;
  SDL_Surface* m_surface = nullptr;
  XImage m_image{};  // the whole surface, for parts sent inside the request
  Segment m_segments[2];
  bool m_shared = false;
  int m_turn = 0;
};
}  // namespace

std::unique_ptr<X11Present> X11Present::Make(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  XCalls x;
  if (!x.Load()) {
    Log::Info("present: SDL's (the X library SDL uses is not reachable)");
    return nullptr;
  }
  Display* display = info.info.x11.display;
  const Window xwindow = info.info.x11.window;
  XWindowAttributes attributes;
  if (!x.getWindowAttributes(display, xwindow, &attributes) || !attributes.visual) return nullptr;
  XGCValues values{};
  values.graphics_exposures = False;
  GC gc = x.createGC(display, xwindow, GCGraphicsExposures, &values);
  if (!gc) return nullptr;
  auto present = std::make_unique<XlibPresent>(x, display, xwindow, attributes, gc);
  Log::Info(std::string("present: small parts to X ") +
            (present->Shared() ? "from shared memory" : "inside the requests") + ", without a round trip");
  return present;
}

#else

std::unique_ptr<X11Present> X11Present::Make(SDL_Window*) { return nullptr; }

#endif
