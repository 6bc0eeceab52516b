#pragma once
// A reference to a scene object, or to a behaviour on one, that knows when
// its object is gone: Handle<Party> party; ObjectRef overlay. It holds the
// object's instance id (ids are never reused, not even by a later engine in
// the same process) and reads as null once that object is destroyed or marked
// for destruction; otherwise it reads as the pointer it was given. Resolving
// is one hash look-up in the running engine.
//
// Lifecycle: a plain value, copied freely; set from a pointer (or nullptr)
// at any time. Keep one wherever an object holds on to another across frames;
// a raw pointer is for the span of one call. Main thread only.
#include <cstddef>
#include <type_traits>

#include "engine/GameObject.h"

// The object with this instance id in the running engine, unless it is gone
// or marked for destruction.
GameObject* LiveObjectById(int id);

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) : m_target(target), m_id(target ? IdOf(*target) : 0) {}

  T* Get() const { return m_target && LiveObjectById(m_id) ? m_target : nullptr; }
  operator T*() const { return Get(); }
  T* operator->() const { return Get(); }
  // The instance id of the object it was set to (0 for none), gone or not.
  int Id() const { return m_id; }

 private:
  static int IdOf(const T& target) {
    if constexpr (std::is_same_v<std::remove_const_t<T>, GameObject>)
      return target.GetInstanceID();
    else
      return target.gameObject().GetInstanceID();
  }

  T* m_target = nullptr;
  int m_id = 0;
};

using ObjectRef = Handle<GameObject>;
