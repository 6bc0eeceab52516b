#pragma once
// Timed routines as C++20 coroutines:
//
//   Routine Blink(Thing* self) { co_await WaitForSeconds(1.0f); self->On(); }
//   engine.StartRoutine(owner, Blink(this));
//
// Lifecycle: StartRoutine runs the body at once up to its first co_await. A
// WaitForSeconds(s) resumes it in the routine phase of the first frame whose
// scene clock has passed start + s (s <= 0: the next frame); WaitForEndOfFrame
// resumes it after that frame is drawn. A routine belongs to its owner object:
// destroying the owner (or a scene load that destroys it) ends the routine
// without resuming it. Main loop only.
#include <exception>
#include <utility>

#include "engine/Coroutine.h"

struct RoutineWait {
  enum class Kind { None, Seconds, EndOfFrame } kind = Kind::None;
  float seconds = 0;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : m_handle(h) {}
  Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (m_handle) m_handle.destroy();
      m_handle = std::exchange(o.m_handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (m_handle) m_handle.destroy();
  }

  Handle Release() { return std::exchange(m_handle, {}); }

 private:
  Handle m_handle;
};

struct WaitForSeconds {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = {RoutineWait::Kind::Seconds, seconds};
  }
  void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = {RoutineWait::Kind::EndOfFrame, 0}; }
  void await_resume() const noexcept {}
};
