#include "engine/sdl/SdlWindowBackend.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <stdexcept>

#include "engine/DeferredAudio.h"
#include "engine/Log.h"
#include "engine/render/MakeSdlRenderer.h"
#include "engine/sdl/AppLifecycle.h"
#include "engine/sdl/PngFile.h"
#include "engine/sdl/ScopedEnv.h"
#include "engine/sdl/SoundOutput.h"
#include "engine/sdl/X11Present.h"

namespace {
// GL_RENDERER of the current GL context; empty without one.
std::string GlRendererName() {
  if (!SDL_GL_GetCurrentContext()) return {};
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned kGlRenderer = 0x1F01;
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

// The keys the game plays with; a held key repeats only where moving on
// makes sense (the arrows, Tab).
std::optional<KeyPress> KeyPressOf(const SDL_KeyboardEvent& e) {
  KeyPress k;
  bool repeats = false;
  switch (e.keysym.sym) {
    case SDLK_UP: k.key = Key::Up, repeats = true; break;
    case SDLK_DOWN: k.key = Key::Down, repeats = true; break;
    case SDLK_LEFT: k.key = Key::Left, repeats = true; break;
    case SDLK_RIGHT: k.key = Key::Right, repeats = true; break;
    case SDLK_TAB: k.key = Key::Tab, repeats = true; break;
    case SDLK_SPACE: k.key = Key::Space; break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: k.key = Key::Enter; break;
    case SDLK_z: k.key = Key::Z; break;
    case SDLK_F11: k.key = Key::F11; break;
    default: return std::nullopt;
  }
  if (e.repeat && !repeats) return std::nullopt;
  k.shift = (e.keysym.mod & KMOD_SHIFT) != 0;
  k.ctrl = (e.keysym.mod & KMOD_CTRL) != 0;
  k.alt = (e.keysym.mod & KMOD_ALT) != 0;
  return k;
}
}  // namespace

SdlWindowBackend::SdlWindowBackend(const WindowOptions& options) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  {
    // X opens an input method at start, and with it parses the locale's
    // compose table (half a megabyte of text: two thirds of the video start).
    // The game takes no typed text, so it needs no compose sequences; the
    // setting ends here, so nothing the game starts later inherits it.
    ScopedEnv noCompose("XCOMPOSEFILE", "/dev/null");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
      throw std::runtime_error(std::string("cannot start video: ") + SDL_GetError());
  }
  if (TTF_Init() != 0) throw std::runtime_error(std::string("cannot start fonts: ") + TTF_GetError());

  int w = options.width, h = options.height;
  if (w <= 0 || h <= 0) {
    SDL_Rect usable{0, 0, 720, 1280};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 720, 1280};
    float fit = std::min({1.f, usable.w * 0.95f / 720.f, usable.h * 0.92f / 1280.f});
    w = static_cast<int>(720 * fit);
    h = static_cast<int>(1280 * fit);
  }
  const bool gpu = options.renderer != WindowOptions::Renderer::Auto || RendererChoice::GpuMayBePresent();
  const bool accelerated = RendererChoice::TryAccelerated(options.renderer, static_cast<long long>(w) * h, gpu);
  // A GL window from the start: SDL would otherwise make it again for the
  // GL renderer, hiding and showing it, which the game would take for a trip
  // to the background and back.
  const Uint32 gl = accelerated ? SDL_WINDOW_OPENGL : 0;
  // On X11 the window stays off the screen until its first frame is drawn
  // (ShowFirstFrame): mapped at once, it would show empty while the first
  // scene is built.
  const char* driver = SDL_GetCurrentVideoDriver();
  m_hidden = driver && std::string(driver) == "x11";
  m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | gl |
                                  (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) |
                                  (m_hidden ? SDL_WINDOW_HIDDEN : 0));
  if (!m_window) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
  std::string why = gpu ? "" : " (no GPU: no render node in /dev/dri)";
  if (accelerated) m_renderer = MakeAccelerated(options.renderer, why);
  // Otherwise draw straight into the window's own pixels: without this SDL
  // would show that framebuffer through a GL texture, and pay for GL after all.
  if (!m_renderer) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!m_renderer) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
  if (!m_renderer) throw std::runtime_error(std::string("cannot make a renderer: ") + SDL_GetError());
  SDL_RendererInfo info;
  m_drawsIntoWindow = SDL_GetRendererInfo(m_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  const std::string on = m_drawsIntoWindow ? "" : " on " + GlRendererName();
  Log::Info(std::string("renderer: ") + (m_drawsIntoWindow ? "software" : info.name) + on + ", " + std::to_string(w) +
            " x " + std::to_string(h) + " pixels" + why);
  m_draw = MakeSdlRenderer(m_renderer, options.cacheDir);
  if (m_drawsIntoWindow) m_x11 = X11Present::Make(m_window);
  UpdateOutputSize();
  m_audio = std::make_unique<DeferredAudio>([] { return OpenSoundOutput(SoundOutputChoice::OfThisMachine()); });
}

SDL_Renderer* SdlWindowBackend::MakeAccelerated(RendererChoice::Wanted wanted, std::string& why) {
  SDL_Renderer* renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) {
    why = std::string(" (no accelerated renderer: ") + SDL_GetError() + ")";
    return nullptr;
  }
  const std::string gl = GlRendererName();
  if (RendererChoice::KeepAccelerated(wanted, gl)) return renderer;
  SDL_DestroyRenderer(renderer);
  why = " (GL would draw on " + gl + ", a software rasteriser)";
  return nullptr;
}

SdlWindowBackend::~SdlWindowBackend() {
  m_audio.reset();
  m_x11.reset();
  m_draw.reset();
  if (m_renderer) SDL_DestroyRenderer(m_renderer);
  if (m_window) SDL_DestroyWindow(m_window);
  TTF_Quit();
  SDL_Quit();
}

void SdlWindowBackend::UpdateOutputSize() {
  int w = 0, h = 0;
  if (m_draw->WindowPixels(w, h)) m_draw->SetOutputSize(w, h);
  // The window's own pixels are made anew for a new size.
  SDL_Surface* pixels = m_drawsIntoWindow ? SDL_GetWindowSurface(m_window) : nullptr;
  m_draw->SetOutputSurface(pixels);
  if (m_x11) m_x11->Attach(pixels);
}

double SdlWindowBackend::RealTime() const {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlWindowBackend::Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
  // Mouse coordinates are in window points; the renderer may have more pixels.
  auto toCanvas = [this](int x, int y) {
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(m_window, &ww, &wh);
    SDL_GetRendererOutputSize(m_renderer, &pw, &ph);
    return m_draw->PixelToCanvas(x * static_cast<float>(pw) / ww, y * static_cast<float>(ph) / wh);
  };
  switch (LifecycleChangeOf(e, m_paused)) {
    case LifecycleChange::Pause:
      m_paused = true;
      Log::Info("app: went to the background");
      out.push_back({InputEvent::Type::Pause, {}});
      break;
    case LifecycleChange::Resume:
      m_paused = false;
      Log::Info("app: back in the foreground");
      out.push_back({InputEvent::Type::Resume, {}});
      break;
    case LifecycleChange::None:
      break;
  }
  if (m_draw->LostBy(e)) {
    UpdateOutputSize();
    out.push_back({InputEvent::Type::Redraw, {}});
    return;
  }
  switch (e.type) {
    case SDL_QUIT:
      out.push_back({InputEvent::Type::Quit, {}});
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT) {
        m_mouseDown = true;
        out.push_back({InputEvent::Type::PointerDown, toCanvas(e.button.x, e.button.y)});
      } else if (e.button.button == SDL_BUTTON_RIGHT && e.button.which != SDL_TOUCH_MOUSEID) {
        out.push_back({InputEvent::Type::SecondaryClick, toCanvas(e.button.x, e.button.y)});
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && m_mouseDown) {
        m_mouseDown = false;
        out.push_back({InputEvent::Type::PointerUp, toCanvas(e.button.x, e.button.y)});
      }
      break;
    case SDL_MOUSEMOTION:
      out.push_back({InputEvent::Type::PointerMove, toCanvas(e.motion.x, e.motion.y)});
      break;
    case SDL_MOUSEWHEEL: {
      InputEvent w{InputEvent::Type::Wheel, {}};
      w.wheel = e.wheel.preciseY;
      out.push_back(w);
      break;
    }
    case SDL_KEYDOWN:
      if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
        if (!e.key.repeat) out.push_back({InputEvent::Type::Back, {}});
      } else if (auto k = KeyPressOf(e.key)) {
        InputEvent press{InputEvent::Type::Key, {}};
        press.keyPress = *k;
        out.push_back(press);
      }
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          UpdateOutputSize();
          out.push_back({InputEvent::Type::Redraw, {}});
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          // The window's own pixels still hold the last frame: show them again.
          // After a resize they are gone, and the frame is drawn anew.
          if (!m_drawsIntoWindow || SDL_UpdateWindowSurface(m_window) != 0)
            out.push_back({InputEvent::Type::Redraw, {}});
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

void SdlWindowBackend::PollEvents(std::vector<InputEvent>& out, double waitSeconds) {
  SDL_Event e;
  if (waitSeconds > 0) {
    int ms = static_cast<int>(std::min(waitSeconds, 1.0) * 1000.0);
    if (SDL_WaitEventTimeout(&e, std::max(1, ms))) Translate(e, out);
  }
  while (SDL_PollEvent(&e)) Translate(e, out);
}

void SdlWindowBackend::WaitForEvent(double seconds) {
  if (seconds <= 0) return;
  SDL_WaitEventTimeout(nullptr, std::max(1, static_cast<int>(std::min(seconds, 1.0) * 1000.0)));
}

void SdlWindowBackend::ShowFirstFrame() {
  m_hidden = false;
  SDL_RenderFlush(m_renderer);
  const bool painted = m_drawsIntoWindow && m_x11 && m_x11->PaintsWhenMapped();
  SDL_ShowWindow(m_window);
  // Painted as it was mapped, the window shows the frame already.
  if (painted)
    m_x11->ClearBackground();
  else
    m_draw->Present();
}

void SdlWindowBackend::Present() {
  if (m_hidden)
    ShowFirstFrame();
  else
    m_draw->Present();
}

void SdlWindowBackend::PresentAreas(const std::vector<PixelRect>& areas) {
  int w = 0, h = 0;
  if (m_hidden || !m_drawsIntoWindow || SDL_GetRendererOutputSize(m_renderer, &w, &h) != 0) {
    Present();
    return;
  }
  // SDL_RenderPresent would send the whole window: send only what changed.
  const PixelRect output{0, 0, w, h};
  m_areas.clear();
  for (const PixelRect& a : areas)
    if (PixelRect r = a.Intersect(output); !r.Empty()) m_areas.push_back({r.x, r.y, r.w, r.h});
  SDL_RenderFlush(m_renderer);
  if (m_areas.empty() || (m_x11 && m_x11->Show(m_areas))) return;
  if (SDL_UpdateWindowSurfaceRects(m_window, m_areas.data(), static_cast<int>(m_areas.size())) != 0)
    Present();
}

bool SdlWindowBackend::ReadFrame(std::vector<uint8_t>& rgb, int& width, int& height) {
  if (SDL_GetRendererOutputSize(m_renderer, &width, &height) != 0) return false;
  rgb.resize(static_cast<size_t>(width) * height * 3);
  return SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), width * 3) == 0;
}

bool SdlWindowBackend::SaveFrame(const std::string& path, std::string& why) {
  std::vector<uint8_t> rgb;
  int w, h;
  if (!ReadFrame(rgb, w, h)) {
    why = "cannot read the frame";
    return false;
  }
  return SavePngRgb(rgb, w, h, path, why);
}

bool SdlWindowBackend::SetFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warn(std::string("window: ") + SDL_GetError());
    return false;
  }
  UpdateOutputSize();
  return true;
}

bool SdlWindowBackend::Fullscreen() const {
  return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

bool SdlWindowBackend::SetClipboardText(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }
