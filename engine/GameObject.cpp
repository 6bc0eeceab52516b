/*
 * Keeps each object's position, rotation and scale relative to its parent and works out world
 * values by walking up the parents on every call. Nothing is cached, so moving a parent moves its
 * children with no update step. The world setters convert back into local values through the same
 * parent chain.
 */
#include "engine/GameObject.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"

namespace {
Vec2 Rotate(Vec2 v, float deg) {
  float r = Deg2Rad(deg);
  float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

GameObject::GameObject(std::string name, int instanceId) : m_name(std::move(name)), m_id(instanceId) {}

GameObject::~GameObject() = default;

bool GameObject::ActiveInHierarchy() const {
  for (const GameObject* o = this; o; o = o->m_parent)
    if (!o->m_active) return false;
  return true;
}

// Scales the local offset, rotates it, then adds the parent's position. With the parent at (10,
// 0), scale 2 and rotation 90, local (1, 0) becomes (2, 0), then (0, 2), then world (10, 2). Z is
// only added.
Vec3 GameObject::Position() const {
  if (!m_parent) return m_localPos;
  Vec3 pp = m_parent->Position();
  Vec2 ps = m_parent->WorldScale();
  Vec2 v = Rotate({m_localPos.x * ps.x, m_localPos.y * ps.y}, m_parent->WorldRotation());
  return {pp.x + v.x, pp.y + v.y, pp.z + m_localPos.z};
}

void GameObject::SetPosition(Vec3 world) {
  if (!m_parent) {
    m_localPos = world;
    return;
  }
  Vec3 pp = m_parent->Position();
  Vec2 ps = m_parent->WorldScale();
  // Undoes Position's steps in reverse order: offset, rotation, then scale.
  Vec2 v = Rotate({world.x - pp.x, world.y - pp.y}, -m_parent->WorldRotation());
  // Under a zero scale every local value lands on the same spot, so 0 is stored instead of
  // dividing by zero.
  m_localPos = {ps.x != 0 ? v.x / ps.x : 0, ps.y != 0 ? v.y / ps.y : 0, world.z - pp.z};
}

float GameObject::WorldRotation() const {
  return m_parent ? m_parent->WorldRotation() + m_localRot : m_localRot;
}

float GameObject::RotationZ() const {
  float r = std::fmod(WorldRotation(), 360.f);
  if (r < 0) r += 360.f;
  // A tiny negative angle plus 360 can round to exactly 360, which must become 0 to stay in range.
  if (r >= 360.f) r -= 360.f;
  return r;
}

void GameObject::SetRotationZ(float worldDeg) {
  m_localRot = m_parent ? worldDeg - m_parent->WorldRotation() : worldDeg;
}

Vec2 GameObject::WorldScale() const {
  if (!m_parent) return m_localScale;
  Vec2 p = m_parent->WorldScale();
  return {p.x * m_localScale.x, p.y * m_localScale.y};
}

Vec2 GameObject::Up() const { return Rotate({0, 1}, WorldRotation()); }

// atan2 measures from the x axis but up is the y axis, hence the 90: direction (0, 1) gives
// rotation 0.
void GameObject::SetUp(Vec2 dir) { SetRotationZ(Rad2Deg(std::atan2(dir.y, dir.x)) - 90.f); }

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
  if (parent == m_parent) return;
  // Read before m_parent changes, since both are computed through the old parent.
  Vec3 worldPos = Position();
  float worldRot = WorldRotation();
  if (m_parent) {
    auto& sib = m_parent->m_children;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  m_parent = parent;
  if (parent) parent->m_children.push_back(this);
  if (keepWorld) {
    SetPosition(worldPos);
    SetRotationZ(worldRot);
  }
}

// Takes the first child with a matching name at each level and never backtracks: "a/b" fails if
// the first "a" has no "b", even when a second "a" does. Inactive children count too.
GameObject* GameObject::FindChild(const std::string& path) const {
  const GameObject* at = this;
  size_t begin = 0;
  while (at && begin <= path.size()) {
    size_t slash = path.find('/', begin);
    std::string part = path.substr(begin, slash == std::string::npos ? std::string::npos : slash - begin);
    const GameObject* next = nullptr;
    for (auto* c : at->m_children)
      if (c->m_name == part) {
        next = c;
        break;
      }
    at = next;
    if (slash == std::string::npos) break;
    begin = slash + 1;
  }
  return const_cast<GameObject*>(at);
}

std::string GameObject::Path() const {
  return m_parent ? m_parent->Path() + "/" + m_name : m_name;
}

GameObject* GameObject::Root() {
  GameObject* o = this;
  while (o->m_parent) o = o->m_parent;
  return o;
}

void GameObject::Attach(std::unique_ptr<Behaviour> b) {
  b->m_object = this;
  // Taken before the move empties b; it stays valid even if Awake attaches more and m_behaviours
  // reallocates.
  Behaviour* raw = b.get();
  m_behaviours.push_back(std::move(b));
  // Before Awake, which may add more: the engine sees them in the order added.
  if (m_engine) m_engine->BehaviourAdded(*raw);
  raw->Awake();
}
