#pragma once
// Ad SDK handlers may outlive the behaviour that subscribed them: an ad on
// screen is kept alive, with its handlers, until it closes, and the SDK's
// app-state event has no unsubscribe. A controller wraps every handler it
// hands out in Guard(); the wrapped handler does nothing once the controller
// is gone. Main thread only.
#include <memory>
#include <utility>

class HandlerGuard {
 public:
  template <typename Fn>
  auto Guard(Fn fn) const {
    std::weak_ptr<const int> alive = m_alive;
    return [alive, fn = std::move(fn)](const auto&... args) {
      if (!alive.expired()) fn(args...);
    };
  }

 private:
  std::shared_ptr<const int> m_alive = std::make_shared<const int>(0);
};
