/*
 * Runs eased values that are stored twice: by key, for the one live tween of each key, and in
 * start order, for stepping. Stopping a tween by key or owner only marks it dead, and Advance
 * removes it from the ordered list at the end of its pass. This lets steps and completions start
 * or cancel tweens while the pass is running.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/Math.h"

namespace {
constexpr float kDoneEpsilon = 1e-5f;  // seconds
}  // namespace

float ApplyEase(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::CubicInOut:
      // The halves meet at 0.5: t = 0.25 gives 0.0625 and t = 0.75 gives 0.9375.
      return t < 0.5f ? 4.f * t * t * t : 1.f - std::pow(-2.f * t + 2.f, 3.f) / 2.f;
    case Ease::SineInOut:
      return -(std::cos(kPi * t) - 1.f) / 2.f;
  }
  return t;
}

void TweenManager::Start(GameObject* owner, const std::string& key, float from, float to, float duration,
                         Ease ease, Step step, Complete complete) {
  // The old tween stays in m_order, and in Count(), until the next Advance sweeps it out.
  if (auto it = m_byKey.find(key); it != m_byKey.end()) it->second->dead = true;
  auto t = std::make_shared<Tween>(Tween{owner, key, from, to, duration, 0, ease, std::move(step),
                                         std::move(complete), m_frame});
  m_byKey[key] = t;
  m_order.push_back(std::move(t));
}

bool TweenManager::IsRunning(const std::string& key) const { return m_byKey.count(key) != 0; }

void TweenManager::Cancel(const std::string& key) {
  if (auto it = m_byKey.find(key); it != m_byKey.end()) {
    it->second->dead = true;
    m_byKey.erase(it);
  }
}

void TweenManager::CancelOwner(const GameObject* owner) {
  for (auto& t : m_order)
    if (t->owner == owner && !t->dead) {
      t->dead = true;
      // Erasing by key is right because a live tween is the one its key maps to; Start marks a
      // replaced one dead.
      m_byKey.erase(t->key);
    }
}

void TweenManager::Clear() {
  // A pass in Advance may still hold these tweens, and the mark makes it skip them.
  for (auto& t : m_order) t->dead = true;
  m_order.clear();
  m_byKey.clear();
}

void TweenManager::Advance(float dt) {
  const int64_t frame = m_frame;
  // Tweens started during this pass (by steps or completions) wait for the next frame.
  std::vector<std::shared_ptr<Tween>> pass = m_order;
  for (auto& t : pass) {
    if (t->dead || t->startFrame >= frame) continue;
    t->elapsed += dt;
    // Sixty float steps of 1/60 s fall just short of 1 s; don't make a
    // one-second tween take a 61st frame.
    bool done = t->duration <= 0 || t->elapsed >= t->duration - kDoneEpsilon;
    float progress = done ? 1.f : ApplyEase(t->ease, t->elapsed / t->duration);
    // From 10 to 20, progress 0.25 gives 12.5. The last step takes `to` itself, free of rounding.
    float value = done ? t->to : t->from + (t->to - t->from) * progress;
    if (t->step) t->step(value, progress);
    // The step may have cancelled or replaced its own tween; then the completion must not run.
    if (done && !t->dead) {
      t->dead = true;
      // The key is freed before the completion, which may start a new tween under it.
      if (auto it = m_byKey.find(t->key); it != m_byKey.end() && it->second == t) m_byKey.erase(it);
      if (t->complete) {
        Complete c = std::move(t->complete);
        c();
      }
    }
  }
  m_order.erase(std::remove_if(m_order.begin(), m_order.end(), [](auto& t) { return t->dead; }), m_order.end());
}
