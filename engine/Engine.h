#pragma once
// The scene engine: owns every GameObject, the frame loop, scenes, time and
// random, and is the one door game code goes through. Timers (Timers.h),
// input routing (InputRouter.h) and the draw order (RenderList.h) each live in
// a part of their own behind this façade.
//
// One frame: posted actions and platform events -> Start of new behaviours ->
// pointer and key events -> Update in creation order -> tween steps and
// completions -> routines and invokes that are due -> render -> end-of-frame
// routines -> present -> the audio device's end of frame (the first present
// opens it) -> deferred destroys -> a requested scene load. Destroy and
// LoadScene called during a frame take effect at its end, so no object
// vanishes under a loop that walks the scene.
//
// Game code reaches the running engine through Engine::Current(). Main thread
// only, except Post(), which any thread may call.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Backend.h"
#include "engine/GameObject.h"
#include "engine/InputRouter.h"
#include "engine/Random.h"
#include "engine/FrameRecorder.h"
#include "engine/Registry.h"
#include "engine/RenderList.h"
#include "engine/RetainedFrame.h"
#include "engine/Routine.h"
#include "engine/Timers.h"
#include "engine/Tween.h"

class Camera;

class Engine {
 public:
  // Canvas and view sizes of the portrait screen.
  static constexpr float kCanvasWidth = 720.f;
  static constexpr float kCanvasHeight = 1280.f;
  static constexpr float kPixelsPerUnit = 100.f;  // canvas units per world unit in the default view
  static constexpr float kFrameTime = 1.f / 60.f;
  static constexpr float kFullRate = 60.f;  // frames a second, 1 / kFrameTime

  explicit Engine(Backend& backend);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  SceneRegistry& Scenes() { return m_scenes; }
  TemplateRegistry& Templates() { return m_templates; }
  Backend& GetBackend() { return m_backend; }
  Renderer& GetRenderer() { return m_backend.GetRenderer(); }
  AudioDevice& Audio() { return m_backend.GetAudio(); }

  // --- objects ---
  GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);
  // Makes the template's objects at a world position (no parent), or under a
  // parent keeping the template's local layout. Throws std::runtime_error for
  // an unknown template name.
  GameObject* Instantiate(const std::string& templateName, Vec3 position);
  GameObject* InstantiateUnder(const std::string& templateName, GameObject* parent);
  bool HasTemplate(const std::string& name) const { return m_templates.Find(name) != nullptr; }
  // Destroyed at the end of this frame (delay 0) or `delay` seconds from now.
  void Destroy(GameObject* object, float delay = 0);
  void DontDestroyOnLoad(GameObject* object);
  // Whether the object is still in the scene (also while marked for
  // destruction). A linear search: objects that keep others hold a Handle.
  bool IsAlive(const GameObject* object) const;
  // The object with this instance id while it is in the scene (also while
  // marked for destruction); none once it is destroyed.
  GameObject* ObjectById(int id) const;

  // Active object by name, or by path "parent/child" (the last names of a chain).
  GameObject* Find(const std::string& nameOrPath) const;
  const std::vector<std::unique_ptr<GameObject>>& Objects() const { return m_objects; }
  template <class T>
  T* FindObjectOfType() const {
    for (auto& o : m_objects)
      if (!o->DestroyPending() && o->ActiveInHierarchy())
        if (auto* t = o->GetBehaviour<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    for (auto& o : m_objects)
      if (!o->DestroyPending() && o->ActiveInHierarchy())
        for (auto& b : o->Behaviours())
          if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
    return out;
  }

  // --- scenes ---
  // Loads at the end of this frame; a later request in the same frame wins.
  void LoadScene(const std::string& name);
  // Start-up only, before the first frame: builds the scene at once, so the
  // first frame drawn is already the scene's.
  void LoadSceneNow(const std::string& name) { DoLoadScene(name); }
  bool HasScene(const std::string& name) const { return m_scenes.Find(name) != nullptr; }
  const std::string& ActiveSceneName() const { return m_activeScene; }
  void Quit(int exitCode = 0);
  bool QuitRequested() const { return m_quit; }
  int ExitCode() const { return m_exitCode; }

  // --- the window ---
  // The preference that remembers fullscreen (0 or 1) for the next start.
  static constexpr const char* kFullscreenKey = "fullscreen";
  // Full screen on or off as the backend allows (false where it cannot),
  // remembered in the prefs. The keys of TogglesFullscreen (Input.h) toggle
  // it; the settings panel's switch sets it (app/HostServices).
  bool SetFullscreen(bool on);
  void ToggleFullscreen();

  // --- time, random, tweens, routines ---
  float Time() const { return static_cast<float>(m_time); }
  float DeltaTime() const { return m_dt; }
  int64_t FrameCount() const { return m_frame; }
  Random& Rand() { return m_random; }
  Random& EffectsRand() { return m_effectsRandom; }  // particles: never disturbs the game's draws
  TweenManager& Tweens() { return m_tweens; }
  void StartRoutine(GameObject* owner, Routine routine) { m_timers.StartRoutine(owner, std::move(routine)); }
  // Runs `fn` once, `seconds` from now (scene clock), unless the owner goes first.
  void Invoke(GameObject* owner, float seconds, std::function<void()> fn) {
    m_timers.Invoke(owner, seconds, std::move(fn));
  }
  // Queues `fn` for the start of the next frame. Safe from any thread.
  void Post(std::function<void()> fn);
  // Called every frame with the scene clock, before Start (platform services).
  void AddFrameHook(std::function<void(double now)> hook) { m_frameHooks.push_back(std::move(hook)); }

  // --- input ---
  const PointerState& Pointer() const { return m_input.Pointer(); }
  bool BackPressedThisFrame() const { return m_input.BackPressed(); }
  bool KeyPressedThisFrame(const KeyPress& k) const {
    for (const KeyPress& p : m_input.KeysPressed())
      if (p == k) return true;
    return false;
  }
  const std::vector<KeyPress>& KeysPressedThisFrame() const { return m_input.KeysPressed(); }
  // Whether keys reach `object` now: it is one of the keyboard's stops, with
  // nothing over it. A shortcut's listener asks this first, so a panel, a
  // dialog or an ad shown over it keeps the keys.
  bool KeysReach(GameObject& object) const { return m_input.Focus().Reaches(object); }
  Camera* MainCamera() const;
  // Through the main camera's view (without one: 100 canvas units a world
  // unit, the world's origin in the middle of the screen).
  Vec3 ScreenToWorld(Vec2 canvas) const;
  Vec2 WorldToScreen(Vec3 world) const;
  // Canvas units per world unit in the main camera's view.
  float CanvasPerUnit() const;
  // A UI position (canvas units from the centre, y up) on the screen.
  static Vec2 CanvasToScreen(Vec3 ui) { return {kCanvasWidth / 2 + ui.x, kCanvasHeight / 2 - ui.y}; }
  // Raycast of the UI: the top-most raycast target under a canvas point.
  GameObject* RaycastUI(Vec2 canvas) const { return m_input.RaycastUI(canvas); }
  // Input not coming from the backend (scripts, tests).
  void QueueInput(const InputEvent& e) { m_inputQueue.push_back(e); }
  // Full-screen overlays (ads) block input to the game underneath.
  void SetInputBlocker(std::function<bool(const InputEvent&)> blocker) { m_input.SetBlocker(std::move(blocker)); }

  // --- frames ---
  // Throws AssetError when a clip first decoded after the first present is broken.
  void RunFrame();
  // Whether the last frame showed nothing that moves: no tweens, particles,
  // pointer held, behaviour needing frames, posted work or load pending.
  bool Idle() const;
  // The frames a second that what moves needs now: kFullRate while anything
  // but calm motion moves (input, a held pointer, tweens, a changed screen,
  // work pending, a drawable or behaviour wanting every frame), the highest
  // CalmFrameRate() when only calm things move, 0 when nothing does. A window
  // steps this often; frames run between those draw nothing.
  float FrameRateWanted() const;
  // Seconds until the next routine or invoke is due (large when none).
  double NextTimerIn() const { return m_timers.NextIn(); }
  void RequestScreenshot(const std::string& path) { m_screenshots.push_back(path); }
  struct FailedWrite {
    std::string path, why;
  };
  // The screenshots that could not be written, in order, each with why.
  const std::vector<FailedWrite>& FailedScreenshots() const { return m_failedScreenshots; }
  // Draw the next frame even if nothing moved (a capture is wanted).
  void RequestRender() { m_renderRequested = true; }
  bool RenderedLastFrame() const { return m_renderedLastFrame; }
  // Headless runs draw only the frames that are captured; benchmarks may force all.
  void SetRenderEveryFrame(bool on) { m_renderEveryFrame = on; }
  // Mark the screen changed: the next frame must be drawn.
  void MarkDirty() { m_dirty = true; }
  // Where the backend keeps its frame, a drawn frame repaints only what
  // changed (RetainedFrame.h); off, every drawn frame is drawn whole.
  void SetPartialRedraw(bool on) { m_partialRedraw = on; }
  // What the last drawn frame repainted.
  const RetainedFrame::Repaint& LastRepaint() const { return m_repaint; }
  // Draws the last drawn frame again, whole, on the backend's renderer (tests
  // hold it against the same frame repainted in parts).
  void RedrawWhole() { m_retained.RedrawWhole(m_backend.GetRenderer()); }

  nlohmann::json Dump() const;
  // Where an object draws, canvas units: the box around everything its own
  // drawables draw; none when they draw nothing.
  std::optional<RectF> DrawnRectOf(const GameObject& object) const;
  // The screen point of an object, canvas units from the top-left: the centre
  // of what it draws, else its position (through the camera for world objects).
  Vec2 ScreenPointOf(const GameObject& object) const;
  // Raised by a frame that failed (a missing asset while drawing).
  const std::string& FatalError() const { return m_fatal; }
  void SetFatalError(const std::string& e) { if (m_fatal.empty()) m_fatal = e; }

 private:
  friend class GameObject;
  // From GameObject::Attach, before the behaviour's Awake.
  void BehaviourAdded(Behaviour& behaviour) { m_drawables.Add(behaviour); }
  void ProcessInput(const InputEvent& e);
  void DispatchPause(bool paused);
  void Render();
  // What the drawables and behaviours that move ask for (FrameRateWanted).
  float MotionRate() const;
  void PresentFrame();
  void DestroyNow(GameObject* o);
  void CollectDestroyed();
  void DoLoadScene(const std::string& name);
  GameObject* Build(const std::string& templateName, GameObject* parent);

  Backend& m_backend;
  SceneRegistry m_scenes;
  TemplateRegistry m_templates;
  std::vector<std::unique_ptr<GameObject>> m_objects;
  std::unordered_map<int, GameObject*> m_byId;
  uint64_t m_nextSerial = 1;
  std::string m_activeScene;
  std::string m_pendingScene;
  bool m_quit = false;
  int m_exitCode = 0;

  double m_time = 0;
  float m_dt = kFrameTime;
  double m_lastReal = -1;
  int64_t m_frame = 0;
  Random m_random;
  Random m_effectsRandom{0x5eed};
  TweenManager m_tweens;
  Timers m_timers{m_time, m_frame};
  std::vector<std::function<void(double)>> m_frameHooks;

  // Idle() locks it too, from a const method.
  mutable std::mutex m_postMutex;
  std::vector<std::function<void()>> m_posted;

  RenderList m_drawables;
  std::vector<RenderList::DrawItem> m_drawOrder;
  FrameRecorder m_recorder;
  FrameCommands m_frameCommands;
  RetainedFrame m_retained;
  RetainedFrame::Repaint m_repaint;
  bool m_partialRedraw = true;
  std::vector<InputEvent> m_inputQueue;
  InputRouter m_input{*this, m_drawables};
  bool m_hadInput = false;

  mutable Camera* m_mainCamera = nullptr;
  std::vector<std::string> m_screenshots;
  std::vector<FailedWrite> m_failedScreenshots;
  bool m_renderRequested = true;
  bool m_renderEveryFrame = false;
  bool m_renderedLastFrame = false;
  double m_nextDrawAt = -1;  // scene clock when calm motion's next frame is due
  bool m_dirty = true;
  bool m_firstFrameShown = false;
  std::string m_fatal;
};
