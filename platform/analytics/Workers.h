#pragma once
// Tasks run apart from their caller, the way a phone's SDK completes its
// asynchronous calls. On the desktop each task gets a thread of its own
// (Workers.cpp); in the browser, where the page has one thread, a task runs
// from the page's event loop once the caller has returned (Workers.web.cpp).
//
// Lifecycle: Start() from any thread; WaitAll() returns once every task
// started so far has run (in the browser it runs those still queued, there
// and then); the destructor calls WaitAll(). A task that calls WaitAll()
// on its own pool does not wait for itself.
#include <functional>
#include <memory>

class Workers {
 public:
  Workers();
  ~Workers();
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

  void Start(std::function<void()> task);
  void WaitAll();

  struct State;  // each platform's own

 private:
  std::unique_ptr<State> m_state;
};
