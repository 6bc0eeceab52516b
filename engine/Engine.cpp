#include "engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Collider.h"
#include "engine/Drawable.h"
#include "engine/Log.h"

namespace {
Engine* g_current = nullptr;
constexpr float kDragThreshold = 12.f;  // canvas units before a press becomes a drag
constexpr double kTimeEpsilon = 1e-6;   // 60 steps of 1/60 s must reach 1 s

template <class Fn>
void ForEachBehaviour(GameObject* o, Fn fn) {
  // Behaviours may add behaviours; index, don't iterate.
  for (size_t i = 0; i < o->Behaviours().size(); ++i) fn(o->Behaviours()[i].get());
}
}  // namespace

Engine::Engine(Backend& backend) : m_backend(backend) { g_current = this; }

Engine::~Engine() {
  for (auto& t : m_timers)
    if (t.routine) t.routine.destroy();
  m_timers.clear();
  m_tweens.Clear();
  // Children before parents, each OnDestroy once.
  while (!m_objects.empty()) DestroyNow(m_objects.back()->Root());
  if (g_current == this) g_current = nullptr;
}

Engine& Engine::Current() {
  if (!g_current) throw std::logic_error("no engine is running");
  return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

// ---------------------------------------------------------------- objects

GameObject* Engine::CreateObject(const std::string& name, GameObject* parent) {
  auto o = std::make_unique<GameObject>(name, m_nextId++);
  o->m_serial = m_nextSerial++;
  GameObject* raw = o.get();
  m_objects.push_back(std::move(o));
  if (parent) raw->SetParent(parent, false);
  m_dirty = true;
  return raw;
}

GameObject* Engine::Build(const std::string& templateName, GameObject* parent) {
  const auto* build = m_templates.Find(templateName);
  if (!build) throw std::runtime_error("unknown template \"" + templateName + "\"");
  return (*build)(parent);
}

GameObject* Engine::Instantiate(const std::string& templateName, Vec3 position) {
  GameObject* root = Build(templateName, nullptr);
  root->SetPosition(position);
  return root;
}

GameObject* Engine::InstantiateUnder(const std::string& templateName, GameObject* parent) {
  return Build(templateName, parent);
}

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
  if (object) object->Root()->m_keepOnLoad = true;
}

bool Engine::IsAlive(const GameObject* object) const {
  if (!object) return false;
  for (auto& o : m_objects)
    if (o.get() == object) return true;
  return false;
}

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

void Engine::DestroyNow(GameObject* o) {
  while (!o->Children().empty()) DestroyNow(o->Children().back());
  ForEachBehaviour(o, [](Behaviour* b) { b->OnDestroy(); });
  m_tweens.CancelOwner(o);
  for (auto& t : m_timers)
    if (t.owner == o) {
      if (t.routine) t.routine.destroy();
      t.dead = true;
    }
  std::erase_if(m_timers, [](const Timer& t) { return t.dead; });
  if (m_mainCamera && &m_mainCamera->gameObject() == o) m_mainCamera = nullptr;
  if (m_pressedWorld == o) m_pressedWorld = nullptr;
  if (m_pressedUI == o) m_pressedUI = nullptr;
  if (m_dragUI == o) m_dragUI = nullptr;
  o->SetParent(nullptr, false);
  auto it = std::find_if(m_objects.begin(), m_objects.end(), [o](auto& p) { return p.get() == o; });
  if (it != m_objects.end()) m_objects.erase(it);
  m_dirty = true;
}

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

void Engine::Quit(int exitCode) {
  m_quit = true;
  m_exitCode = exitCode;
}

void Engine::DoLoadScene(const std::string& name) {
  const auto* build = m_scenes.Find(name);
  if (!build) {
    Log::Error("unknown scene \"" + name + "\"");
    return;
  }
  for (auto& o : m_objects)
    if (!o->Root()->m_keepOnLoad) o->m_destroyPending = true;
  CollectDestroyed();
  m_tweens.Clear();
  m_pressedUI = m_dragUI = m_pressedWorld = nullptr;
  m_dragging = false;
  m_activeScene = name;
  Log::Info("scene: " + name);
  (*build)();
  m_dirty = true;
}

// ---------------------------------------------------------------- routines

void Engine::StartRoutine(GameObject* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return;
  Timer t;
  t.owner = owner;
  t.routine = h;
  t.order = m_timerOrder++;
  t.running = true;
  m_timers.push_back(std::move(t));
  h.resume();  // runs at once up to its first wait
  Reschedule(h);
}

void Engine::Reschedule(Routine::Handle h) {
  auto it = std::find_if(m_timers.begin(), m_timers.end(), [h](const Timer& x) { return x.routine == h; });
  if (it == m_timers.end()) return;
  if (h.done()) {
    h.destroy();
    m_timers.erase(it);
    return;
  }
  const RoutineWait w = h.promise().wait;
  h.promise().wait = {};
  it->running = false;
  it->endOfFrame = w.kind == RoutineWait::Kind::EndOfFrame;
  it->due = m_time + std::max(0.f, w.seconds);
  // A wait for seconds always ends in a later frame: WaitForSeconds(0) is the next one.
  it->notBefore = it->endOfFrame ? m_frame : m_frame + 1;
  it->order = m_timerOrder++;
}

void Engine::Invoke(GameObject* owner, float seconds, std::function<void()> fn) {
  Timer t;
  t.owner = owner;
  t.due = m_time + std::max(0.f, seconds);
  t.fn = std::move(fn);
  t.order = m_timerOrder++;
  t.notBefore = m_frame + 1;
  m_timers.push_back(std::move(t));
}

void Engine::RunTimers(bool endOfFrame) {
  struct Due {
    uint64_t order;
    Routine::Handle routine;
  };
  std::vector<Due> due;
  for (auto& t : m_timers)
    if (!t.running && !t.dead && t.endOfFrame == endOfFrame && m_frame >= t.notBefore &&
        (endOfFrame || t.due <= m_time + kTimeEpsilon))
      due.push_back({t.order, t.routine});
  std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.order < b.order; });
  for (const Due& d : due) {
    auto it = std::find_if(m_timers.begin(), m_timers.end(), [&d](const Timer& x) { return x.order == d.order; });
    if (it == m_timers.end() || it->dead) continue;
    if (d.routine) {
      it->running = true;
      d.routine.resume();
      Reschedule(d.routine);
    } else {
      auto fn = std::move(it->fn);
      m_timers.erase(it);
      if (fn) fn();
    }
  }
}

double Engine::NextTimerIn() const {
  double next = 1e9;
  for (auto& t : m_timers)
    if (!t.dead && !t.running) next = std::min(next, t.endOfFrame ? 0.0 : t.due - m_time);
  return next;
}

void Engine::Post(std::function<void()> fn) {
  std::lock_guard lock(m_postMutex);
  m_posted.push_back(std::move(fn));
}

// ---------------------------------------------------------------- input

Camera* Engine::MainCamera() const {
  // Asked for by every world drawable of every frame: remember the answer
  // while its object stays active (DestroyNow forgets it).
  if (m_mainCamera && m_mainCamera->gameObject().ActiveInHierarchy() && !m_mainCamera->gameObject().DestroyPending())
    return m_mainCamera;
  m_mainCamera = FindObjectOfType<Camera>();
  return m_mainCamera;
}

Vec3 Engine::ScreenToWorld(Vec2 canvas) const {
  const Camera* cam = MainCamera();
  if (!cam) return {(canvas.x - kCanvasWidth / 2) / kPixelsPerUnit, (kCanvasHeight / 2 - canvas.y) / kPixelsPerUnit, 0};
  const Vec3 at = cam->gameObject().Position();
  const Vec2 centre = cam->ViewCentre();
  const float k = cam->CanvasPerUnit();
  return {at.x + (canvas.x - centre.x) / k, at.y + (centre.y - canvas.y) / k, 0};
}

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

namespace {
struct UIItem {
  Drawable* drawable;
  std::optional<RectF> clip;
};

void CollectUI(GameObject* o, std::optional<RectF> clip, std::vector<UIItem>& out) {
  if (!o->ActiveSelf() || o->DestroyPending()) return;
  if (auto* mask = o->GetBehaviour<RectMask>()) {
    RectF r = mask->ScreenRect();
    clip = clip ? clip->Intersect(r) : r;
  }
  for (auto& b : o->Behaviours())
    if (auto* d = dynamic_cast<Drawable*>(b.get()); d && d->IsUI()) out.push_back({d, clip});
  for (auto* c : o->Children()) CollectUI(c, clip, out);
}

std::vector<UIItem> UIInDrawOrder(const std::vector<std::unique_ptr<GameObject>>& objects) {
  std::vector<std::pair<Canvas*, GameObject*>> canvases;
  for (auto& o : objects)
    if (auto* c = o->GetBehaviour<Canvas>(); c && o->ActiveInHierarchy() && !o->DestroyPending())
      canvases.push_back({c, o.get()});
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](auto& a, auto& b) { return a.first->sortingOrder < b.first->sortingOrder; });
  std::vector<UIItem> items;
  for (auto& [c, o] : canvases) CollectUI(o, std::nullopt, items);
  return items;
}

bool HandlesPointer(GameObject* o) {
  for (auto& b : o->Behaviours())
    if (b->HandlesPointer()) return true;
  return false;
}
bool HandlesDrag(GameObject* o) {
  for (auto& b : o->Behaviours())
    if (b->HandlesDrag()) return true;
  return false;
}
bool IsSelfOrDescendant(const GameObject* o, const GameObject* ancestor) {
  for (; o; o = o->Parent())
    if (o == ancestor) return true;
  return false;
}
}  // namespace

GameObject* Engine::RaycastUI(Vec2 p) const {
  auto items = UIInDrawOrder(m_objects);
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    Drawable* d = it->drawable;
    if (!d->RaycastTarget()) continue;
    if (it->clip && !it->clip->Contains(p)) continue;
    if (d->ScreenRect().Contains(p)) return &d->gameObject();
  }
  return nullptr;
}

GameObject* Engine::RaycastWorld(Vec2 canvas) const {
  Vec2 w = ScreenToWorld(canvas).xy();
  GameObject* best = nullptr;
  for (auto& o : m_objects) {
    if (o->DestroyPending() || !o->ActiveInHierarchy()) continue;
    auto* c = o->GetBehaviour<Collider>();
    if (!c || !c->Contains(w)) continue;
    if (!best || o->Position().z <= best->Position().z) best = o.get();
  }
  return best;
}

void Engine::PointerDownAt(Vec2 p) {
  m_pointer.held = true;
  m_pointer.position = m_pressPos = m_lastPointer = p;
  m_dragging = false;
  m_pressedUI = m_dragUI = m_pressedWorld = nullptr;
  if (GameObject* hit = RaycastUI(p)) {
    for (GameObject* o = hit; o; o = o->Parent()) {
      if (!m_pressedUI && HandlesPointer(o)) m_pressedUI = o;
      if (!m_dragUI && HandlesDrag(o)) m_dragUI = o;
    }
    if (m_pressedUI) ForEachBehaviour(m_pressedUI, [](Behaviour* b) { b->OnPointerDown(); });
    return;  // the UI covers the world under it
  }
  if (GameObject* hit = RaycastWorld(p)) {
    m_pressedWorld = hit;
    ForEachBehaviour(hit, [](Behaviour* b) { b->OnPointerDown(); });
  }
}

void Engine::PointerMoveTo(Vec2 p) {
  m_pointer.position = p;
  if (m_pointer.held && m_dragUI && IsAlive(m_dragUI)) {
    if (!m_dragging && Vec2::Distance(p, m_pressPos) > kDragThreshold) {
      m_dragging = true;
      ForEachBehaviour(m_dragUI, [&](Behaviour* b) { b->OnBeginDrag(p); });
    }
    if (m_dragging) {
      Vec2 delta = p - m_lastPointer;
      ForEachBehaviour(m_dragUI, [&](Behaviour* b) { b->OnDrag(delta); });
    }
  }
  m_lastPointer = p;
}

void Engine::PointerUpAt(Vec2 p) {
  PointerMoveTo(p);
  m_pointer.held = false;
  if (m_pressedUI && IsAlive(m_pressedUI)) {
    GameObject* pressed = m_pressedUI;
    ForEachBehaviour(pressed, [](Behaviour* b) { b->OnPointerUp(); });
    GameObject* hit = RaycastUI(p);
    if (!m_dragging && hit && IsSelfOrDescendant(hit, pressed) && IsAlive(pressed))
      ForEachBehaviour(pressed, [](Behaviour* b) { b->OnPointerClick(); });
  }
  if (m_dragging && m_dragUI && IsAlive(m_dragUI)) ForEachBehaviour(m_dragUI, [](Behaviour* b) { b->OnEndDrag(); });
  if (m_pressedWorld && IsAlive(m_pressedWorld))
    ForEachBehaviour(m_pressedWorld, [](Behaviour* b) { b->OnPointerUp(); });
  m_pressedUI = m_dragUI = m_pressedWorld = nullptr;
  m_dragging = false;
}

void Engine::ProcessInput(const InputEvent& e) {
  m_hadInput = true;
  m_dirty = true;
  if (m_inputBlocker && m_inputBlocker(e)) return;
  switch (e.type) {
    case InputEvent::Type::PointerDown:
      PointerDownAt(e.pos);
      break;
    case InputEvent::Type::PointerMove:
      PointerMoveTo(e.pos);
      break;
    case InputEvent::Type::PointerUp:
      PointerUpAt(e.pos);
      break;
    case InputEvent::Type::Wheel:
      if (GameObject* hit = RaycastUI(m_pointer.position))
        for (GameObject* o = hit; o; o = o->Parent())
          if (HandlesDrag(o)) {
            ForEachBehaviour(o, [&](Behaviour* b) { b->OnScroll(e.wheel); });
            break;
          }
      break;
    case InputEvent::Type::Back:
      m_backPressed = true;
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------- frames

void Engine::RunFrame() {
  ++m_frame;
  Log::SetFrame(m_frame);
  m_tweens.BeginFrame(m_frame);
  m_backPressed = false;
  m_hadInput = false;

  double now = m_backend.RealTime();
  if (m_backend.Headless() || m_lastReal < 0) {
    m_dt = kFrameTime;
    m_time += kFrameTime;
  } else {
    double elapsed = std::clamp(now - m_lastReal, 0.0, 5.0);
    m_dt = static_cast<float>(std::min(elapsed, 0.1));
    m_time += elapsed;
  }
  m_lastReal = now;

  for (auto& hook : m_frameHooks) hook(m_time);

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
  input.swap(m_inputQueue);
  for (auto& e : events) {
    if (e.type == InputEvent::Type::Quit) {
      Quit(0);
    } else if (e.type == InputEvent::Type::Pause || e.type == InputEvent::Type::Resume) {
      bool paused = e.type == InputEvent::Type::Pause;
      for (size_t i = 0; i < m_objects.size(); ++i)
        ForEachBehaviour(m_objects[i].get(), [&](Behaviour* b) { b->OnApplicationPause(paused); });
      m_dirty = true;
    } else {
      input.push_back(e);
    }
  }

  for (size_t i = 0; i < m_objects.size(); ++i) {
    GameObject* o = m_objects[i].get();
    if (o->DestroyPending() || !o->ActiveInHierarchy()) continue;
    for (size_t j = 0; j < o->Behaviours().size(); ++j) {
      Behaviour* b = o->Behaviours()[j].get();
      if (b->m_started) continue;
      b->m_started = true;
      b->Start();
    }
  }

  for (auto& e : input) {
    if (e.type == InputEvent::Type::Pause || e.type == InputEvent::Type::Resume) {
      bool paused = e.type == InputEvent::Type::Pause;
      for (size_t i = 0; i < m_objects.size(); ++i)
        ForEachBehaviour(m_objects[i].get(), [&](Behaviour* b) { b->OnApplicationPause(paused); });
      continue;
    }
    ProcessInput(e);
  }

  size_t count = m_objects.size();
  for (size_t i = 0; i < count && i < m_objects.size(); ++i) {
    GameObject* o = m_objects[i].get();
    if (o->DestroyPending() || !o->ActiveInHierarchy()) continue;
    for (size_t j = 0; j < o->Behaviours().size(); ++j) {
      Behaviour* b = o->Behaviours()[j].get();
      if (b->m_started) b->Update();
    }
  }

  bool tweening = m_tweens.Count() > 0;
  m_tweens.Advance(m_dt);
  RunTimers(false);

  bool animating = tweening || m_hadInput || m_dirty;
  if (!animating)
    for (auto& o : m_objects) {
      for (auto& b : o->Behaviours())
        if (auto* d = dynamic_cast<Drawable*>(b.get()); d && d->Animating() && o->ActiveInHierarchy()) {
          animating = true;
          break;
        }
      if (animating) break;
    }
  bool render = !m_screenshots.empty() || m_renderRequested || m_renderEveryFrame ||
                (!m_backend.Headless() && animating);
  m_renderedLastFrame = render;
  if (render) {
    m_renderRequested = false;
    m_dirty = false;
    Render();
    for (auto& path : m_screenshots) {
      if (m_backend.SaveFrame(path))
        Log::Info("screenshot: " + path);
      else
        Log::Error("cannot write screenshot " + path);
    }
    m_screenshots.clear();
  }
  RunTimers(true);
  if (render) m_backend.Present();
  m_dirty = false;

  CollectDestroyed();
  if (!m_pendingScene.empty()) {
    std::string name = std::move(m_pendingScene);
    m_pendingScene.clear();
    DoLoadScene(name);
  }
}

bool Engine::Idle() const {
  if (m_dirty || m_tweens.Count() > 0 || m_pointer.held || !m_pendingScene.empty() || !m_inputQueue.empty() ||
      !m_screenshots.empty() || m_renderRequested)
    return false;
  {
    std::lock_guard lock(const_cast<std::mutex&>(m_postMutex));
    if (!m_posted.empty()) return false;
  }
  if (NextTimerIn() <= kFrameTime) return false;
  for (auto& o : m_objects) {
    if (!o->ActiveInHierarchy()) continue;
    for (auto& b : o->Behaviours()) {
      if (!b->m_started || b->NeedsFrames()) return false;
      if (auto* d = dynamic_cast<Drawable*>(b.get()); d && d->Animating()) return false;
    }
  }
  return true;
}

void Engine::Render() {
  Renderer& r = m_backend.GetRenderer();
  Camera* cam = MainCamera();
  r.SetClip(std::nullopt);
  r.Clear(cam ? cam->background : Color{0, 0, 0, 1});
  struct Item {
    Drawable* d;
    float z;
    uint64_t serial;
  };
  std::vector<Item> world;
  for (auto& o : m_objects) {
    if (o->DestroyPending() || !o->ActiveInHierarchy()) continue;
    for (auto& b : o->Behaviours())
      if (auto* d = dynamic_cast<Drawable*>(b.get()); d && !d->IsUI()) world.push_back({d, o->Position().z, o->Serial()});
  }
  std::stable_sort(world.begin(), world.end(), [](const Item& a, const Item& b) {
    if (a.d->sortingOrder != b.d->sortingOrder) return a.d->sortingOrder < b.d->sortingOrder;
    if (a.z != b.z) return a.z > b.z;
    return a.serial < b.serial;
  });
  try {
    for (auto& it : world) it.d->Draw(r);
    std::optional<RectF> current;
    for (auto& item : UIInDrawOrder(m_objects)) {
      if (item.clip) {
        RectF rect = item.drawable->ScreenRect();
        if (rect.w > 0 && !rect.Overlaps(*item.clip)) continue;  // scrolled out of view
      }
      if (item.clip.has_value() != current.has_value() ||
          (item.clip && (item.clip->x != current->x || item.clip->y != current->y || item.clip->w != current->w ||
                         item.clip->h != current->h))) {
        r.SetClip(item.clip);
        current = item.clip;
      }
      item.drawable->Draw(r);
    }
    r.SetClip(std::nullopt);
  } catch (const std::exception& e) {
    SetFatalError(e.what());
  }
}

std::optional<RectF> Engine::DrawnRectOf(const GameObject& object) const {
  std::optional<RectF> drawn;
  for (auto& b : object.Behaviours())
    if (auto* d = dynamic_cast<const Drawable*>(b.get()))
      if (auto r = d->DrawnRect()) drawn = drawn ? drawn->Union(*r) : *r;
  return drawn;
}

Vec2 Engine::ScreenPointOf(const GameObject& object) const {
  if (auto drawn = DrawnRectOf(object)) return {drawn->x + drawn->w / 2, drawn->y + drawn->h / 2};
  for (const GameObject* o = &object; o; o = o->Parent())
    if (o->GetBehaviour<Canvas>()) return CanvasToScreen(object.Position());
  return WorldToScreen(object.Position());
}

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
    for (auto& b : o->Behaviours()) b->DumpFields(j);
    objects.push_back(std::move(j));
  }
  return {{"frame", m_frame}, {"scene", m_activeScene}, {"time", m_time}, {"objects", std::move(objects)}};
}
