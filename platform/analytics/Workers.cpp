/*
 * Gives each task a thread of its own and keeps the threads in one mutex-guarded list until
 * WaitAll, or the destructor through it, collects them.
 */
#include "platform/analytics/Workers.h"

#include <mutex>
#include <thread>
#include <vector>

struct Workers::State {
  std::mutex mutex;
  std::vector<std::thread> threads;
};

Workers::Workers() : m_state(std::make_unique<State>()) {}

Workers::~Workers() { WaitAll(); }

void Workers::Start(std::function<void()> task) {
  std::lock_guard lock(m_state->mutex);
  m_state->threads.emplace_back(std::move(task));
}

void Workers::WaitAll() {
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(m_state->mutex);
    // Taken out under the lock but joined without it, so a task that calls Start meanwhile can't
    // deadlock with the join.
    threads.swap(m_state->threads);
  }
  for (std::thread& thread : threads) {
    // A task that waits for its own pool would wait for ever.
    if (thread.get_id() == std::this_thread::get_id()) {
      thread.detach();
    } else {
      thread.join();
    }
  }
}
