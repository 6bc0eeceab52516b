// The browser's workers (Workers.cpp is the desktop's): the page has one
// thread, so a task waits in a queue and runs from the event loop at the
// next turn, after its caller has returned.
#include <emscripten.h>

#include <deque>
#include <utility>

#include "platform/analytics/Workers.h"

struct Workers::State {
  std::deque<std::function<void()>> queued;
  int scheduled = 0;      // event-loop calls still to come
  bool running = false;  // inside a task: WaitAll from it does not recurse
  bool alive = true;     // false once the pool is gone: the last call deletes this
};

namespace {
void RunQueued(Workers::State* state) {
  if (state->queued.empty() || state->running) return;
  auto task = std::move(state->queued.front());
  state->queued.pop_front();
  state->running = true;
  task();
  state->running = false;
}

void FromEventLoop(void* arg) {
  // The pool may be gone by the time the event loop comes round: it ran what
  // was queued in its destructor and left the state to these calls.
  auto* state = static_cast<Workers::State*>(arg);
  --state->scheduled;
  if (state->alive) {
    RunQueued(state);
  } else if (state->scheduled == 0) {
    delete state;
  }
}
}  // namespace

Workers::Workers() : m_state(std::make_unique<State>()) {}

Workers::~Workers() {
  WaitAll();
  if (m_state->scheduled == 0) return;
  // Event-loop calls for tasks already run still hold the state: the last of
  // them deletes it.
  m_state->alive = false;
  m_state.release();
}

void Workers::Start(std::function<void()> task) {
  m_state->queued.push_back(std::move(task));
  ++m_state->scheduled;
  emscripten_async_call(FromEventLoop, m_state.get(), 0);
}

void Workers::WaitAll() {
  if (m_state->running) return;
  while (!m_state->queued.empty()) RunQueued(m_state.get());
}
