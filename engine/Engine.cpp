/*
 * Runs the game: it owns every object, steps one frame at a time in RunFrame and draws what
 * changed. A frame takes posted functions and platform events first, then Start, input, Update,
 * tweens and timers, then drawing and presenting. Destroy and LoadScene only leave a note during
 * the frame; its end carries them out, so the phases can hold plain pointers to objects. The
 * m_dirty flag links the parts: whatever changes the picture sets it, and RunFrame, Idle and
 * FrameRateWanted read it to choose between drawing, sleeping and full speed.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Drawable.h"
#include "engine/Handle.h"
#include "engine/Log.h"
#include "engine/Prefs.h"

namespace {
// The engine built last, for code that has no reference to one; null when that engine is gone.
Engine* g_current = nullptr;
// Process-wide, so a handle kept past its engine never names an object of the next.
int g_nextId = 1;
}  // namespace

Engine::Engine(Backend& backend) : m_backend(backend), m_recorder(backend.GetRenderer()) { g_current = this; }

Engine::~Engine() {
  // Callbacks go first, since they may hold plain pointers to objects, as the one in Destroy does.
  // g_current is cleared only after the objects, so an OnDestroy can still call Current().
  m_timers.Clear();
  m_tweens.Clear();
  // Children before parents, each OnDestroy once.
  while (!m_objects.empty()) DestroyNow(m_objects.back()->Root());
  // A newer engine may have taken the place meanwhile; it stays current.
  if (g_current == this) g_current = nullptr;
}

Engine& Engine::Current() {
  if (!g_current) throw std::logic_error("no engine is running");
  return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

// ---------------------------------------------------------------- objects

GameObject* Engine::CreateObject(const std::string& name, GameObject* parent) {
  // The id is unique in the whole process, while the serial counts within this engine only.
  auto o = std::make_unique<GameObject>(name, g_nextId++);
  o->m_serial = m_nextSerial++;
  o->m_engine = this;
  GameObject* raw = o.get();
  m_byId.emplace(raw->GetInstanceID(), raw);
  m_objects.push_back(std::move(o));
  if (parent) raw->SetParent(parent, false);
  m_dirty = true;
  return raw;
}

GameObject* Engine::Build(const std::string& templateName, GameObject* parent) {
  const auto* build = m_templates.Find(templateName);
  // A wrong template name throws to the caller, unlike a wrong scene name, which DoLoadScene only
  // logs.
  if (!build) throw std::runtime_error("unknown template \"" + templateName + "\"");
  return (*build)(parent);
}

GameObject* Engine::Instantiate(const std::string& templateName, Vec3 position) {
  GameObject* root = Build(templateName, nullptr);
  // The position is set after the template is built, so an Awake that runs during the build does
  // not see it yet.
  root->SetPosition(position);
  return root;
}

GameObject* Engine::InstantiateUnder(const std::string& templateName, GameObject* parent) {
  return Build(templateName, parent);
}

// Marks the object and its whole subtree; CollectDestroyed frees them at the end of the frame, and
// until then the pointers stay valid. With a positive delay nothing is marked until the time is
// up. Null is ignored.
void Engine::Destroy(GameObject* object, float delay) {
  if (!object) return;
  if (delay > 0) {
    Invoke(object, delay, [this, object] { Destroy(object); });
    return;
  }
  object->m_destroyPending = true;
  for (auto* c : object->Children()) Destroy(c);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  // The mark goes on the root because DoLoadScene asks each object's root: keeping one object
  // keeps its whole tree.
  if (object) object->Root()->m_keepOnLoad = true;
}

// Compares addresses without reading through the pointer, so it may be asked about an object
// already freed. One marked for destruction still counts as alive until it is collected.
bool Engine::IsAlive(const GameObject* object) const {
  if (!object) return false;
  for (auto& o : m_objects)
    if (o.get() == object) return true;
  return false;
}

GameObject* Engine::ObjectById(int id) const {
  auto it = m_byId.find(id);
  return it == m_byId.end() ? nullptr : it->second;
}

GameObject* LiveObjectById(int id) {
  if (!g_current) return nullptr;
  GameObject* o = g_current->ObjectById(id);
  // Stricter than ObjectById: an object marked for destruction is already treated as gone.
  return o && !o->DestroyPending() ? o : nullptr;
}

// Returns the first active object whose name is the last part and whose nearest ancestors match
// the parts before it. The path need not begin at a root: "Row/Icon" also finds Panel/Row/Icon.
// Inactive objects are never found.
GameObject* Engine::Find(const std::string& nameOrPath) const {
  std::vector<std::string> parts;
  size_t begin = 0;
  while (true) {
    size_t slash = nameOrPath.find('/', begin);
    parts.push_back(nameOrPath.substr(begin, slash == std::string::npos ? std::string::npos : slash - begin));
    if (slash == std::string::npos) break;
    begin = slash + 1;
  }
  for (auto& o : m_objects) {
    if (o->DestroyPending() || o->Name() != parts.back() || !o->ActiveInHierarchy()) continue;
    const GameObject* at = o.get();
    bool match = true;
    // Walks from the second last part back to the first, one parent per step: with three parts i
    // is 1, then 0. A plain name has one part, so the body never runs.
    for (size_t i = parts.size() - 1; i-- > 0;) {
      at = at->Parent();
      if (!at || at->Name() != parts[i]) {
        match = false;
        break;
      }
    }
    if (match) return o.get();
  }
  return nullptr;
}

// Frees the object and its subtree at once, children first. Call it only where no loop over
// m_objects is under way, because it erases from that list.
void Engine::DestroyNow(GameObject* o) {
  while (!o->Children().empty()) DestroyNow(o->Children().back());
  // Runs while the object still has its parent, id and behaviours. Tweens and timers are cancelled
  // afterwards, so those an OnDestroy starts for this object go too.
  ForEachBehaviour(o, [](Behaviour* b) { b->OnDestroy(); });
  m_tweens.CancelOwner(o);
  m_timers.CancelOwner(o);
  if (m_mainCamera && &m_mainCamera->gameObject() == o) m_mainCamera = nullptr;
  m_drawables.RemoveObject(*o);
  // Takes the object out of its parent's child list; the parent's own loop over its children ends
  // only because of this.
  o->SetParent(nullptr, false);
  m_byId.erase(o->GetInstanceID());
  auto it = std::find_if(m_objects.begin(), m_objects.end(), [o](auto& p) { return p.get() == o; });
  if (it != m_objects.end()) m_objects.erase(it);
  m_dirty = true;
}

// The search starts afresh after each victim: DestroyNow erases from m_objects, and an OnDestroy
// may mark or create further objects. It ends when a full pass finds nothing marked.
void Engine::CollectDestroyed() {
  while (true) {
    GameObject* victim = nullptr;
    for (auto& o : m_objects)
      if (o->DestroyPending()) {
        victim = o.get();
        // Destroy from the highest pending ancestor.
        while (victim->Parent() && victim->Parent()->DestroyPending()) victim = victim->Parent();
        break;
      }
    if (!victim) return;
    DestroyNow(victim);
  }
}

// ---------------------------------------------------------------- scenes

void Engine::LoadScene(const std::string& name) { m_pendingScene = name; }

// Only records the wish; RunFrame does not check it, so the frame under way runs to its end.
void Engine::Quit(int exitCode) {
  m_quit = true;
  m_exitCode = exitCode;
}

void Engine::DoLoadScene(const std::string& name) {
  const auto* build = m_scenes.Find(name);
  // Checked before anything is torn down, so an unknown name leaves the present scene running.
  if (!build) {
    Log::Error("unknown scene \"" + name + "\"");
    return;
  }
  for (auto& o : m_objects)
    if (!o->Root()->m_keepOnLoad) o->m_destroyPending = true;
  CollectDestroyed();
  // Drops the tweens of kept objects as well. Timers are not cleared here: only those of destroyed
  // objects went, in DestroyNow.
  m_tweens.Clear();
  m_input.Reset();
  m_activeScene = name;
  Log::Info("scene: " + name);
  m_backend.GetRenderer().SceneLoaded(name);
  // Whole, so every picture the new scene shows is drawn in its first frame:
  // the renderer lets go of what that frame did not draw.
  m_retained.Forget();
  (*build)();
  // RunFrame has already cleared the flag when it loads a scene, so it is set again to get the new
  // scene drawn.
  m_dirty = true;
}

// ---------------------------------------------------------------- timers and posts

void Engine::Post(std::function<void()> fn) {
  // RunFrame empties this list under the same lock, so other threads may post; the function itself
  // runs on the thread that steps the frames.
  std::lock_guard lock(m_postMutex);
  m_posted.push_back(std::move(fn));
}

// ---------------------------------------------------------------- input

Camera* Engine::MainCamera() const {
  // Asked for by every world drawable of every frame: remember the answer
  // while its object stays active (DestroyNow forgets it).
  if (m_mainCamera && m_mainCamera->gameObject().ActiveInHierarchy() && !m_mainCamera->gameObject().DestroyPending())
    return m_mainCamera;
  // Finding none is not remembered: without a camera each call searches again.
  m_mainCamera = FindObjectOfType<Camera>();
  return m_mainCamera;
}

// Canvas y runs down and world y up, hence the swapped subtraction. With the default view (centre
// 360, 640 and 100 canvas units a unit) and the camera at the origin, canvas (460, 540) gives
// world (1, 1). The result lies at z 0.
Vec3 Engine::ScreenToWorld(Vec2 canvas) const {
  const Camera* cam = MainCamera();
  if (!cam) return {(canvas.x - kCanvasWidth / 2) / kPixelsPerUnit, (kCanvasHeight / 2 - canvas.y) / kPixelsPerUnit, 0};
  const Vec3 at = cam->gameObject().Position();
  const Vec2 centre = cam->ViewCentre();
  const float k = cam->CanvasPerUnit();
  return {at.x + (canvas.x - centre.x) / k, at.y + (centre.y - canvas.y) / k, 0};
}

// The inverse of ScreenToWorld for x and y; z has no effect, as the view has no perspective.
Vec2 Engine::WorldToScreen(Vec3 world) const {
  const Camera* cam = MainCamera();
  if (!cam) return {kCanvasWidth / 2 + world.x * kPixelsPerUnit, kCanvasHeight / 2 - world.y * kPixelsPerUnit};
  const Vec3 at = cam->gameObject().Position();
  const Vec2 centre = cam->ViewCentre();
  const float k = cam->CanvasPerUnit();
  return {centre.x + (world.x - at.x) * k, centre.y - (world.y - at.y) * k};
}

float Engine::CanvasPerUnit() const {
  const Camera* cam = MainCamera();
  return cam ? cam->CanvasPerUnit() : kPixelsPerUnit;
}

void Engine::ProcessInput(const InputEvent& e) {
  // Makes this frame urgent in RunFrame. It stays set until the next frame begins, so
  // FrameRateWanted asks for full speed once more after an input.
  m_hadInput = true;
  m_dirty = true;
  // The desktop's fullscreen keys work whatever screen is up, an ad's too;
  // the screens still see them, as every key.
  if (e.type == InputEvent::Type::Key && TogglesFullscreen(e.keyPress)) ToggleFullscreen();
  m_input.Handle(e);
}

bool Engine::SetFullscreen(bool on) {
  if (!m_backend.SetFullscreen(on)) {
    Log::Warn(std::string("window: cannot turn full screen ") + (on ? "on" : "off"));
    return false;
  }
  Log::Info(std::string("window: full screen ") + (on ? "on" : "off"));
  // Saved only once the backend has made the change, so a refused switch leaves the stored choice
  // as it was.
  Prefs::Current().SetInt(kFullscreenKey, on ? 1 : 0);
  m_dirty = true;
  return true;
}

void Engine::ToggleFullscreen() { SetFullscreen(!m_backend.Fullscreen()); }

// ---------------------------------------------------------------- frames

void Engine::DispatchPause(bool paused) {
  // Goes by index because a handler may create objects and so move the list's storage; those new
  // objects get the call too. Inactive objects are told as well.
  for (size_t i = 0; i < m_objects.size(); ++i)
    ForEachBehaviour(m_objects[i].get(), [&](Behaviour* b) { b->OnApplicationPause(paused); });
}

void Engine::RunFrame() {
  ++m_frame;
  Log::SetFrame(m_frame);
  m_tweens.BeginFrame(m_frame);
  m_input.BeginFrame();
  m_hadInput = false;

  double now = m_backend.RealTime();
  // Headless runs advance by a fixed step, whatever the real clock says. A negative m_lastReal
  // means there is no earlier frame to measure from.
  if (m_backend.Headless() || m_lastReal < 0) {
    m_dt = kFrameTime;
    m_time += kFrameTime;
  } else {
    // The clock follows real time up to 5 seconds, while the step for tweens is at most 0.1. A
    // stall of 0.3 s moves m_time by 0.3 but m_dt is 0.1; one of 8 s gives 5 and 0.1. A clock that
    // runs backwards counts as 0.
    double elapsed = std::clamp(now - m_lastReal, 0.0, 5.0);
    m_dt = static_cast<float>(std::min(elapsed, 0.1));
    m_time += elapsed;
  }
  m_lastReal = now;

  for (auto& hook : m_frameHooks) hook(m_time);

  // Swapped out under the lock but run without it, so a posted function can call Post without a
  // deadlock; what it posts waits for the next frame.
  std::vector<std::function<void()>> posted;
  {
    std::lock_guard lock(m_postMutex);
    posted.swap(m_posted);
  }
  for (auto& fn : posted) fn();

  // Platform events: pause and resume reach behaviours at once, the rest waits
  // for the input phase.
  std::vector<InputEvent> events;
  m_backend.PollEvents(events, 0);
  std::vector<InputEvent> input;
  // Queued input goes ahead of this frame's platform events, and what is queued from here on is
  // left for the next frame.
  input.swap(m_inputQueue);
  for (auto& e : events) {
    if (e.type == InputEvent::Type::Quit) {
      Quit(0);
    } else if (e.type == InputEvent::Type::Pause || e.type == InputEvent::Type::Resume) {
      DispatchPause(e.type == InputEvent::Type::Pause);
      m_dirty = true;
    } else {
      if (e.type == InputEvent::Type::Redraw) m_retained.Forget();  // a new size: the whole frame anew
      input.push_back(e);
    }
  }

  // The size is read anew each time, so objects created by a Start are started in this same pass.
  for (size_t i = 0; i < m_objects.size(); ++i) {
    GameObject* o = m_objects[i].get();
    if (o->DestroyPending() || !o->ActiveInHierarchy()) continue;
    for (size_t j = 0; j < o->Behaviours().size(); ++j) {
      Behaviour* b = o->Behaviours()[j].get();
      if (b->m_started) continue;
      // Set before the call, so started() is already true inside Start and no behaviour is started
      // twice.
      b->m_started = true;
      b->Start();
    }
  }

  for (auto& e : input) {
    // Queued pause and resume (scripts) reach behaviours in the input phase.
    if (e.type == InputEvent::Type::Pause || e.type == InputEvent::Type::Resume) {
      DispatchPause(e.type == InputEvent::Type::Pause);
      continue;
    }
    ProcessInput(e);
  }

  // Objects created during this phase are left out until the next frame.
  size_t count = m_objects.size();
  for (size_t i = 0; i < count && i < m_objects.size(); ++i) {
    GameObject* o = m_objects[i].get();
    if (o->DestroyPending() || !o->ActiveInHierarchy()) continue;
    for (size_t j = 0; j < o->Behaviours().size(); ++j) {
      Behaviour* b = o->Behaviours()[j].get();
      // A behaviour added since the Start phase is skipped, which keeps its Start ahead of its
      // first Update.
      if (b->m_started) b->Update();
    }
  }

  // Read before Advance, so a tween that ends in this step still gets its final state drawn.
  bool tweening = m_tweens.Count() > 0;
  m_tweens.Advance(m_dt);
  m_timers.RunDue(false);
  m_input.Focus().Follow();

  // Only calm motion (Behaviour::CalmFrameRate): drawn when its next frame is
  // due, half a frame early rather than a whole one late, on a schedule kept
  // from frame to frame, so a loop woken at every frame of the display (the
  // browser), however long its frames take, draws at that rate on average.
  const bool urgent = tweening || m_hadInput || m_dirty;
  const float rate = urgent ? kFullRate : MotionRate();
  const bool due = rate >= kFullRate || rate <= 0 || m_nextDrawAt < 0 || m_time >= m_nextDrawAt - kFrameTime / 2;
  bool animating = urgent || (m_drawables.AnyAnimating() && due);
  // A headless run draws only when asked: for a screenshot, a requested render or rendering of
  // every frame. A window also draws when something moves.
  bool render = !m_screenshots.empty() || m_renderRequested || m_renderEveryFrame ||
                (!m_backend.Headless() && animating);
  m_renderedLastFrame = render;
  if (render) {
    const double interval = rate > 0 ? 1.0 / rate : kFrameTime;
    const bool onSchedule = m_nextDrawAt >= 0 && m_time - m_nextDrawAt < interval;
    // At 20 frames a second the interval is 0.05. A draw due at 1.00 but made at 1.01 sets the
    // next to 1.05, so lateness does not add up. Made at 1.20, it is more than an interval behind,
    // and the schedule restarts at 1.25 rather than catching up.
    m_nextDrawAt = onSchedule ? m_nextDrawAt + interval : m_time + interval;
    m_renderRequested = false;
    m_dirty = false;
    Render();
    // Saved between drawing and presenting. A failed path is logged and kept in
    // m_failedScreenshots, but not tried again.
    for (auto& path : m_screenshots) {
      std::string why;
      if (m_backend.SaveFrame(path, why)) {
        Log::Info("screenshot: " + path);
      } else {
        Log::Error("cannot write screenshot " + path + " (" + why + ")");
        m_failedScreenshots.push_back({path, why});
      }
    }
    m_screenshots.clear();
  }
  // These timers run after the frame is drawn and before it is presented, so what they change is
  // not in this picture.
  m_timers.RunDue(true);
  if (render) PresentFrame();
  m_dirty = false;
  // Sound waits for the first picture: the device opens and decodes now, not
  // while the first scene is built (AudioDevice.h).
  AudioDevice& audio = m_backend.GetAudio();
  if (render && !m_firstFrameShown) {
    m_firstFrameShown = true;
    audio.FirstFrameShown();
  }
  audio.FrameEnded();

  CollectDestroyed();
  if (!m_pendingScene.empty()) {
    // Taken out before loading, so a scene builder may itself call LoadScene; that scene then
    // loads at the end of the next frame.
    std::string name = std::move(m_pendingScene);
    m_pendingScene.clear();
    DoLoadScene(name);
  }
}

// True when another frame now would have nothing to do. A timer due within one frame counts as
// work, and so does a behaviour on an active object that still waits for its Start.
bool Engine::Idle() const {
  if (m_dirty || m_tweens.Count() > 0 || m_input.Pointer().held || !m_pendingScene.empty() || !m_inputQueue.empty() ||
      !m_screenshots.empty() || m_renderRequested)
    return false;
  {
    std::lock_guard lock(m_postMutex);
    if (!m_posted.empty()) return false;
  }
  if (NextTimerIn() <= kFrameTime) return false;
  for (auto& o : m_objects) {
    if (!o->ActiveInHierarchy()) continue;
    for (auto& b : o->Behaviours())
      if (!b->m_started || b->NeedsFrames()) return false;
  }
  return !m_drawables.AnyAnimating();
}

// The highest rate anything moving asks for: calm rates of 20 and 30 give 30. A behaviour that
// needs frames with a calm rate of 0 asks for the full rate, and higher wishes are cut to it.
float Engine::MotionRate() const {
  float rate = m_drawables.AnimatingRate(kFullRate);
  for (auto& o : m_objects) {
    if (!o->ActiveInHierarchy()) continue;
    for (auto& b : o->Behaviours()) {
      if (!b->m_started) return kFullRate;
      if (!b->NeedsFrames()) continue;
      const float calm = b->CalmFrameRate();
      rate = std::max(rate, calm > 0 ? std::min(calm, kFullRate) : kFullRate);
    }
  }
  return rate;
}

// Any pending work asks for the full rate; only when there is none does the motion itself decide.
float Engine::FrameRateWanted() const {
  if (m_hadInput || m_dirty || m_tweens.Count() > 0 || m_input.Pointer().held || !m_pendingScene.empty() ||
      !m_inputQueue.empty() || !m_screenshots.empty() || m_renderRequested)
    return kFullRate;
  {
    std::lock_guard lock(m_postMutex);
    if (!m_posted.empty()) return kFullRate;
  }
  return MotionRate();
}

// Drawables only record commands here; m_retained then puts them on the real renderer and reports
// which parts it repainted, for PresentFrame.
void Engine::Render() {
  Renderer& r = m_backend.GetRenderer();
  Camera* cam = MainCamera();
  const Color background = cam ? cam->background : Color{0, 0, 0, 1};
  try {
    m_drawables.DrawOrder(m_drawOrder);
    m_recorder.Start(m_frameCommands);
    for (const auto& item : m_drawOrder) {
      m_recorder.Begin(item.drawable, item.clip);
      item.drawable->Draw(m_recorder);
    }
    // A partial repaint relies on the last frame's pixels still being there, so the backend must
    // keep them.
    m_repaint = m_retained.Draw(m_frameCommands, r, background, m_partialRedraw && m_backend.KeepsFrame());
  } catch (const std::exception& e) {
    // What was drawn is uncertain after a failure, so the remembered frame is dropped and the
    // whole output presented.
    m_retained.Forget();
    m_repaint = {};
    m_repaint.whole = true;
    SetFatalError(e.what());
  }
  r.FrameDrawn();
}

// Uses the result of the last Render. When nothing was repainted, nothing is presented.
void Engine::PresentFrame() {
  if (m_repaint.whole)
    m_backend.Present();
  else if (!m_repaint.areas.empty())
    m_backend.PresentAreas(m_repaint.areas);
}

std::optional<RectF> Engine::DrawnRectOf(const GameObject& object) const {
  std::optional<RectF> drawn;
  for (const Drawable* d : m_drawables.DrawablesOf(object))
    if (auto r = d->DrawnRect()) drawn = drawn ? drawn->Union(*r) : *r;
  return drawn;
}

// The centre of what the object draws, if anything: a box at (100, 200) of 50 x 20 gives (125,
// 210). Otherwise its position, read as canvas units when it or an ancestor is a Canvas, else as a
// world point.
Vec2 Engine::ScreenPointOf(const GameObject& object) const {
  if (auto drawn = DrawnRectOf(object)) return {drawn->x + drawn->w / 2, drawn->y + drawn->h / 2};
  for (const GameObject* o = &object; o; o = o->Parent())
    if (o->GetBehaviour<Canvas>()) return CanvasToScreen(object.Position());
  return WorldToScreen(object.Position());
}

// Inactive objects are listed too, with "active" false; those marked for destruction are not.
// "rect", "target" and "clipboard" appear only when there is a value.
nlohmann::json Engine::Dump() const {
  nlohmann::json objects = nlohmann::json::array();
  for (auto& o : m_objects) {
    if (o->DestroyPending()) continue;
    nlohmann::json j;
    j["path"] = o->Path();
    j["name"] = o->Name();
    j["active"] = o->ActiveInHierarchy();
    Vec3 p = o->Position();
    j["x"] = p.x;
    j["y"] = p.y;
    j["rotation"] = o->RotationZ();
    j["id"] = o->GetInstanceID();
    if (auto drawn = DrawnRectOf(*o)) DumpRect(j, "rect", *drawn);
    if (auto target = m_input.TargetOf(*o)) DumpRect(j, "target", *target);
    // Behaviours write into the same entry after the common fields, so a field with the same key
    // replaces the common one.
    for (auto& b : o->Behaviours()) b->DumpFields(j);
    objects.push_back(std::move(j));
  }
  nlohmann::json dump = {{"frame", m_frame},
                         {"scene", m_activeScene},
                         {"time", m_time},
                         {"fullscreen", m_backend.Fullscreen()},
                         {"objects", std::move(objects)}};
  if (const std::string* clipboard = m_backend.OwnClipboard()) dump["clipboard"] = *clipboard;
  return dump;
}
