#pragma once
// One event of an ad object (loaded, closed, paid ...): the controllers
// subscribe handlers, the SDK raises it. Handlers run in subscription order,
// always on the engine's main loop (the SDK posts every raise there first).
#include <functional>
#include <utility>
#include <vector>

template <typename... Args>
class AdEvent {
 public:
  using Handler = std::function<void(const Args&...)>;

  void Subscribe(Handler handler) {
    if (handler) m_handlers.push_back(std::move(handler));
  }

  // Raised by the SDK only. A handler may subscribe more handlers; those first
  // run at the next raise.
  void Invoke(const Args&... args) const {
    const std::vector<Handler> handlers = m_handlers;
    for (const Handler& handler : handlers) handler(args...);
  }

  size_t HandlerCount() const { return m_handlers.size(); }
  void Clear() { m_handlers.clear(); }

 private:
  std::vector<Handler> m_handlers;
};
