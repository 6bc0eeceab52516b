/*
 * Keeps routines and invokes in one list and runs those that are due. RunDue first notes the due
 * entries by their order number, then finds each again before running it, because running code may
 * change the list. A routine goes back through Reschedule after every resume, which either files
 * its next wait or destroys it; an invoke is erased as it runs.
 */
#include "engine/Timers.h"

#include <algorithm>

namespace {
constexpr double kTimeEpsilon = 1e-6;  // 60 steps of 1/60 s must reach 1 s
}  // namespace

void Timers::StartRoutine(const GameObject* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return;
  Timer t;
  t.owner = owner;
  t.routine = h;
  t.order = m_order++;
  t.running = true;
  // Listed before the first resume, because Reschedule finds the routine through this entry.
  m_timers.push_back(std::move(t));
  h.resume();
  Reschedule(h);
}

void Timers::Reschedule(Routine::Handle h) {
  // Searched by handle, since the resumed code may have added timers and moved the entries.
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
  // A negative wait counts as 0. At time 5 a wait of 0.5 is due at 5.5.
  it->due = m_time + std::max(0.f, w.seconds);
  // A wait for seconds always ends in a later frame: WaitForSeconds(0) is the next one.
  it->notBefore = it->endOfFrame ? m_frame : m_frame + 1;
  // The new number puts the routine behind timers already set, and keeps a RunDue in progress from
  // matching it again.
  it->order = m_order++;
}

void Timers::Invoke(const GameObject* owner, float seconds, std::function<void()> fn) {
  Timer t;
  t.owner = owner;
  t.due = m_time + std::max(0.f, seconds);
  t.fn = std::move(fn);
  t.order = m_order++;
  t.notBefore = m_frame + 1;
  m_timers.push_back(std::move(t));
}

void Timers::RunDue(bool endOfFrame) {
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
  // What runs may set or cancel timers: look each one up again.
  for (const Due& d : due) {
    auto it = std::find_if(m_timers.begin(), m_timers.end(), [&d](const Timer& x) { return x.order == d.order; });
    if (it == m_timers.end() || it->dead) continue;
    if (d.routine) {
      it->running = true;
      Routine::Handle h = d.routine;  // a copy: older libraries resume only through a non-const handle
      h.resume();
      Reschedule(h);
    } else {
      // Moved out and erased first, so the function can set or cancel timers without destroying
      // itself while it runs.
      auto fn = std::move(it->fn);
      m_timers.erase(it);
      if (fn) fn();
    }
  }
}

double Timers::NextIn() const {
  double next = 1e9;
  // End-of-frame waits count as 0, and an overdue timer gives a negative result.
  for (auto& t : m_timers)
    if (!t.dead && !t.running) next = std::min(next, t.endOfFrame ? 0.0 : t.due - m_time);
  return next;
}

void Timers::CancelOwner(const GameObject* owner) {
  for (auto& t : m_timers)
    if (t.owner == owner) {
      // Ends the waiting coroutine: its locals are destroyed, the rest of its body does not run.
      if (t.routine) t.routine.destroy();
      t.dead = true;
    }
  std::erase_if(m_timers, [](const Timer& t) { return t.dead; });
}

void Timers::Clear() {
  for (auto& t : m_timers)
    if (t.routine) t.routine.destroy();
  m_timers.clear();
}
