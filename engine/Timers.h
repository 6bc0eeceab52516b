#pragma once
// The scene's timers: routines (coroutines waiting for seconds or for the end
// of a frame) and invokes (a function run once, some seconds from now). Each
// belongs to an owner object and goes with it.
//
// Lifecycle: owned by the Engine, which lends it the scene clock and frame
// number and runs what is due twice a frame: in the routine phase
// (RunDue(false)) and after drawing (RunDue(true)). Destroying an owner
// cancels its timers without resuming them (CancelOwner); Clear and the
// destructor end every routine still waiting. Main thread only.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Routine.h"

class GameObject;

class Timers {
 public:
  // `time` and `frame` are the engine's clock, read whenever a timer is set or run.
  Timers(const double& time, const int64_t& frame) : m_time(time), m_frame(frame) {}
  ~Timers() { Clear(); }
  Timers(const Timers&) = delete;
  Timers& operator=(const Timers&) = delete;

  // Runs the routine at once up to its first wait.
  void StartRoutine(const GameObject* owner, Routine routine);
  // Runs `fn` once, `seconds` from now, no earlier than the next frame.
  void Invoke(const GameObject* owner, float seconds, std::function<void()> fn);
  // Resumes the routines and runs the invokes that are due, in the order they were set.
  void RunDue(bool endOfFrame);
  // Seconds until the next one is due (large when none).
  double NextIn() const;
  void CancelOwner(const GameObject* owner);
  void Clear();

 private:
  struct Timer {
    const GameObject* owner = nullptr;
    double due = 0;
    bool endOfFrame = false;
    Routine::Handle routine;    // either a routine...
    std::function<void()> fn;   // ...or an invoke
    uint64_t order = 0;
    int64_t notBefore = 0;      // first frame it may run in
    bool running = false;       // a routine between resume and its next wait
    bool dead = false;
  };

  // After a resume: the routine's next wait, or its end.
  void Reschedule(Routine::Handle h);

  const double& m_time;
  const int64_t& m_frame;
  std::vector<Timer> m_timers;
  uint64_t m_order = 0;
};
