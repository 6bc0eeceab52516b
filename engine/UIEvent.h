#pragma once
// A list of listeners that a UI control calls in turn (a button's click, a
// toggle's change). A listener may add listeners or destroy objects: Invoke
// walks a copy, so the list can change under it.
#include <functional>
#include <memory>
#include <vector>

template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;

  void AddListener(Listener listener) { m_listeners.push_back(std::make_shared<Listener>(std::move(listener))); }
  void RemoveAllListeners() { m_listeners.clear(); }
  size_t ListenerCount() const { return m_listeners.size(); }

  void Invoke(Args... args) const {
    auto listeners = m_listeners;
    for (auto& l : listeners) (*l)(args...);
  }

 private:
  std::vector<std::shared_ptr<Listener>> m_listeners;
};
