#pragma once
// A scene object: name, active flag, transform (local position, z rotation,
// scale, parent, children), a distinct instance id and its behaviours.
//
// Lifecycle: made by Engine::CreateObject / Instantiate (never by hand); lives
// until Engine::Destroy takes effect at the end of a frame, or until a scene
// load, unless it (or its root) is kept across loads. Destroying an object
// destroys its children. Main thread only.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"

class Engine;

class GameObject {
 public:
  GameObject(std::string name, int instanceId);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& Name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }
  int GetInstanceID() const { return m_id; }

  bool ActiveSelf() const { return m_active; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active) { m_active = active; }
  bool DestroyPending() const { return m_destroyPending; }

  // --- transform ---
  Vec3 LocalPosition() const { return m_localPos; }
  void SetLocalPosition(Vec3 p) { m_localPos = p; }
  float LocalRotation() const { return m_localRot; }  // degrees, counter-clockwise
  void SetLocalRotation(float deg) { m_localRot = deg; }
  Vec2 LocalScale() const { return m_localScale; }
  void SetLocalScale(Vec2 s) { m_localScale = s; }

  Vec3 Position() const;  // world
  void SetPosition(Vec3 world);
  // World z rotation read back in [0, 360).
  float RotationZ() const;
  float WorldRotation() const;  // unnormalised sum along the parent chain
  void SetRotationZ(float worldDeg);
  // Reset the rotation and turn by `deg` about the viewing axis.
  void ResetAndRotate(float deg) { SetRotationZ(deg); }
  Vec2 WorldScale() const;
  // Local y axis in world space (x, y parts).
  Vec2 Up() const;
  // Points the local y axis along `dir` (a z rotation of atan2 - 90).
  void SetUp(Vec2 dir);

  GameObject* Parent() const { return m_parent; }
  // keepWorld: keep the world position (and rotation); otherwise keep the local values.
  void SetParent(GameObject* parent, bool keepWorld = true);
  const std::vector<GameObject*>& Children() const { return m_children; }
  GameObject* Child(size_t index) const { return index < m_children.size() ? m_children[index] : nullptr; }
  // Child path like "Panel/Scroll View/Content"; finds inactive children too.
  GameObject* FindChild(const std::string& path) const;
  std::string Path() const;
  GameObject* Root();

  // --- behaviours ---
  template <class T, class... Args>
  T* AddBehaviour(Args&&... args) {
    static_assert(std::is_base_of_v<Behaviour, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  template <class T>
  T* GetBehaviour() const {
    for (auto& b : m_behaviours)
      if (auto* t = dynamic_cast<T*>(b.get())) return t;
    return nullptr;
  }
  template <class T>
  T* GetBehaviourInChildren() const {
    if (auto* t = GetBehaviour<T>()) return t;
    for (auto* c : m_children)
      if (auto* t = c->GetBehaviourInChildren<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Behaviour>>& Behaviours() const { return m_behaviours; }

  // Creation order within the engine (used for stable ordering).
  uint64_t Serial() const { return m_serial; }

 private:
  friend class Engine;
  void Attach(std::unique_ptr<Behaviour> b);

  Engine* m_engine = nullptr;  // told of each behaviour added
  std::string m_name;
  int m_id;
  uint64_t m_serial = 0;
  bool m_active = true;
  bool m_destroyPending = false;
  bool m_keepOnLoad = false;
  Vec3 m_localPos;
  float m_localRot = 0;
  Vec2 m_localScale{1, 1};
  GameObject* m_parent = nullptr;
  std::vector<GameObject*> m_children;
  std::vector<std::unique_ptr<Behaviour>> m_behaviours;
};

// Calls `fn` on each of the object's behaviours, also on those it adds on the way.
template <class Fn>
void ForEachBehaviour(GameObject* o, Fn fn) {
  for (size_t i = 0; i < o->Behaviours().size(); ++i) fn(o->Behaviours()[i].get());
}
