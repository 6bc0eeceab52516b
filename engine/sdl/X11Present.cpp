#include "engine/sdl/X11Present.h"

#include <SDL_syswm.h>

#include "engine/Log.h"

#if defined(SDL_VIDEO_DRIVER_X11) && !defined(__EMSCRIPTEN__) && !defined(__ANDROID__)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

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

  bool Load() {
    void* lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!lib) return false;
    auto get = [lib](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
      return fn != nullptr;
    };
    const bool all = get(getWindowAttributes, "XGetWindowAttributes") && get(initImage, "XInitImage") &&
                     get(createGC, "XCreateGC") && get(freeGC, "XFreeGC") && get(putImage, "XPutImage") &&
                     get(flush, "XFlush");
    dlclose(lib);  // SDL's reference keeps it loaded
    return all;
  }
};

class XlibPresent final : public X11Present {
 public:
  XlibPresent(const XCalls& x, Display* display, Window window, const XWindowAttributes& attributes, GC gc)
      : m_x(x), m_display(display), m_window(window), m_attributes(attributes), m_gc(gc) {}
  ~XlibPresent() override { m_x.freeGC(m_display, m_gc); }

  void Attach(SDL_Surface* surface) override {
    m_ready = false;
    if (!surface || surface->format->BytesPerPixel != 4) return;
    const Visual* v = m_attributes.visual;
    // The surface's pixels as the window's visual has them: anything else
    // would need converting, and SDL's own update is the one for that.
    if (surface->format->Rmask != v->red_mask || surface->format->Gmask != v->green_mask ||
        surface->format->Bmask != v->blue_mask)
      return;
    m_image = XImage{};
    m_image.width = surface->w;
    m_image.height = surface->h;
    m_image.format = ZPixmap;
    m_image.data = static_cast<char*>(surface->pixels);
    m_image.byte_order = SDL_BYTEORDER == SDL_BIG_ENDIAN ? MSBFirst : LSBFirst;
    m_image.bitmap_unit = 32;
    m_image.bitmap_bit_order = m_image.byte_order;
    m_image.bitmap_pad = 32;
    m_image.depth = m_attributes.depth;
    m_image.bytes_per_line = surface->pitch;
    m_image.bits_per_pixel = 32;
    m_image.red_mask = v->red_mask;
    m_image.green_mask = v->green_mask;
    m_image.blue_mask = v->blue_mask;
    m_ready = m_x.initImage(&m_image) != 0;
  }

  bool Show(const std::vector<SDL_Rect>& areas) override {
    if (!m_ready) return false;
    long long pixels = 0;
    for (const SDL_Rect& a : areas) pixels += static_cast<long long>(a.w) * a.h;
    if (pixels > kMaxSentPixels) return false;
    for (const SDL_Rect& a : areas)
      if (a.w > 0 && a.h > 0)
        m_x.putImage(m_display, m_window, m_gc, &m_image, a.x, a.y, a.x, a.y, static_cast<unsigned>(a.w),
                     static_cast<unsigned>(a.h));
    m_x.flush(m_display);
    return true;
  }

 private:
  XCalls m_x;
  Display* m_display;
  Window m_window;
  XWindowAttributes m_attributes;
  GC m_gc;
  XImage m_image{};
  bool m_ready = false;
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
  return std::make_unique<XlibPresent>(x, display, xwindow, attributes, gc);
}

#else

std::unique_ptr<X11Present> X11Present::Make(SDL_Window*) { return nullptr; }

#endif
