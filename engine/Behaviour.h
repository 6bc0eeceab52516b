#pragma once
// A piece of behaviour attached to a GameObject. The engine calls:
//  - Awake(): once, right when the behaviour is added (inside Instantiate or a
//    scene builder). Other behaviours added later to the same object don't exist
//    yet; siblings added earlier do. May create and find objects.
//  - Start(): once, at the start of the first frame in which its object is
//    active, before that frame's pointer events and Update.
//  - Update(): every frame while the object is active in the hierarchy, in
//    creation order of the objects; not once the object is marked destroyed.
//  - OnPointerDown()/OnPointerUp(): a press on the object's collider (world) or
//    UI rect; the release goes to the object that took the press (capture),
//    wherever the pointer is then.
//  - OnPointerClick(): UI only: release over the pressed element, no drag between.
//  - OnSecondaryClick(): world only: a right click on the object's collider
//    (none when the UI covers the point).
//  - OnBeginDrag/OnDrag/OnEndDrag/OnScroll: UI drags (scroll views).
//  - OnApplicationPause(paused): the app went to the background or came back.
//  - OnDestroy(): when its object is really destroyed (end of frame or scene load).
// NeedsFrames(): true while the behaviour must be stepped every frame even when
// nothing else moves (a filling bar, a followed finger). The window backend
// sleeps when no behaviour needs frames and nothing animates.
// CalmFrameRate(): how many frames a second are enough for what it moves,
// while it needs frames or animates: 0, every frame (60 a second); a slow,
// calm motion that advances by elapsed time may ask for fewer. The engine
// steps and draws at the highest rate that anything moving asks for.
#include <nlohmann/json_fwd.hpp>

#include "engine/Math.h"

class GameObject;

class Behaviour {
 public:
  virtual ~Behaviour() = default;

  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnPointerDown() {}
  virtual void OnPointerUp() {}
  virtual void OnPointerClick() {}
  virtual void OnSecondaryClick() {}
  virtual void OnBeginDrag(Vec2 /*canvasPos*/) {}
  virtual void OnDrag(Vec2 /*canvasDelta*/) {}
  virtual void OnEndDrag() {}
  virtual void OnScroll(float /*wheelSteps*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnDestroy() {}
  virtual bool NeedsFrames() const { return false; }
  virtual float CalmFrameRate() const { return 0; }

  // Pointer handling that the UI router looks for on the pressed element and its
  // ancestors: HandlesPointer takes press/release/click, HandlesDrag takes drags.
  virtual bool HandlesPointer() const { return false; }
  virtual bool HandlesDrag() const { return false; }

  // Adds this behaviour's fields to the object's entry in a scene dump.
  virtual void DumpFields(nlohmann::json& /*out*/) const {}

  GameObject& gameObject() const { return *m_object; }
  bool started() const { return m_started; }

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* m_object = nullptr;
  bool m_started = false;
};
