#pragma once
// Keyed value tweens: a float from `from` to `to` over `duration` seconds with
// an easing, stepped once a frame (value, eased progress), the last step at
// exactly `to`, then the completion.
//
// Lifecycle: Start() registers the tween; its first step comes in the tween
// phase of the next frame. Starting a tween under the key of a running one
// stops the running one where it stands, without its completion. A tween
// belongs to an owner object and stops (no completion) when the owner is
// destroyed. A scene load drops every tween. Steps and completions run on the
// main loop, after Update; a completion may start new tweens.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class GameObject;

enum class Ease { Linear, CubicInOut, SineInOut };

float ApplyEase(Ease ease, float t);

class TweenManager {
 public:
  using Step = std::function<void(float value, float progress)>;
  using Complete = std::function<void()>;

  void Start(GameObject* owner, const std::string& key, float from, float to, float duration, Ease ease,
             Step step, Complete complete = {});
  bool IsRunning(const std::string& key) const;
  void Cancel(const std::string& key);
  void CancelOwner(const GameObject* owner);
  void Clear();
  size_t Count() const { return m_order.size(); }

  // Called at the start of each frame: tweens started from now on belong to it.
  void BeginFrame(int64_t frame) { m_frame = frame; }
  // The tween phase: advance every tween started before this frame by dt.
  void Advance(float dt);

 private:
  struct Tween {
    const GameObject* owner;
    std::string key;
    float from, to, duration, elapsed = 0;
    Ease ease;
    Step step;
    Complete complete;
    int64_t startFrame;
    bool dead = false;
  };
  std::unordered_map<std::string, std::shared_ptr<Tween>> m_byKey;
  std::vector<std::shared_ptr<Tween>> m_order;
  int64_t m_frame = 0;
};
