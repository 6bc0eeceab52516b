#pragma once
// The scene's drawables and the order they draw in. World drawables draw
// first, by sorting order, then depth (larger z is farther, drawn first),
// then creation order; UI drawables after them, canvas by canvas (ascending
// sorting order, then creation order), each canvas in hierarchy order, clipped
// by the rect masks above them.
//
// Lifecycle: owned by the Engine. Each behaviour is looked at once, when it is
// added to its object (Add): drawables, canvases and rect masks are kept. An
// object's entries go when it is really destroyed (RemoveObject); behaviours
// are never taken off a live object. Every frame reads the lists as they
// stand: inactive and destroy-pending objects are skipped there. Main thread only.
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"

class Behaviour;
class Canvas;
class Drawable;
class GameObject;
class RectMask;

class RenderList {
 public:
  // A drawable and the clip it draws under.
  struct UIItem {
    Drawable* drawable;
    std::optional<RectF> clip;
  };
  using DrawItem = UIItem;

  void Add(Behaviour& behaviour);
  void RemoveObject(const GameObject& object);

  // An object's own drawables, in the order they were added.
  const std::vector<Drawable*>& DrawablesOf(const GameObject& object) const;
  // The UI drawables of active canvases, bottom first, with their clips.
  std::vector<UIItem> UIInDrawOrder() const;
  // Whether a drawable of an active object still moves on its own.
  bool AnyAnimating() const;
  // The frames a second those need: the highest of their CalmFrameRate(),
  // `fullRate` for one that asks for every frame, 0 when none moves.
  float AnimatingRate(float fullRate) const;
  // Every drawable that draws this frame, in order: the world, then the UI
  // (UI drawables scrolled out of their clip left out). Fills `out`.
  void DrawOrder(std::vector<DrawItem>& out) const;

 private:
  struct Entry {
    Drawable* drawable;
    GameObject* object;
  };
  struct ObjectParts {
    std::vector<Drawable*> drawables;
    RectMask* mask = nullptr;     // the first one, as GetBehaviour finds it
    Canvas* canvas = nullptr;     // likewise
  };

  void CollectUI(const GameObject& object, std::optional<RectF> clip, std::vector<UIItem>& out) const;
  void CollectWorld(std::vector<DrawItem>& out) const;

  // Every drawable, in creation order of the objects (then the order added).
  std::vector<Entry> m_drawables;
  // Objects with a canvas, in creation order.
  std::vector<GameObject*> m_canvasObjects;
  std::unordered_map<const GameObject*, ObjectParts> m_parts;
};
