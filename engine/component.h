#pragma once
// The base of every component. The world calls these at fixed moments:
//   Awake      when the component is created (scene load, AddComponent, Instantiate), before any
//              component of the same load starts; single-instance references are set here.
//   OnEnable   after Awake and whenever its object becomes active in the hierarchy.
//   Start      once, before its first FixedUpdate/Update, in start order (see ComponentRegistry).
//   FixedUpdate every fixed step of 0.02 s of game time, on active objects.
//   Update     every frame, on active objects, in start order.
//   OnClick    when the primary pointer presses the object's collider (top-most one only).
//   OnDisable  when its object stops being active in the hierarchy; its routines end then.
//   OnDestroy  when it is destroyed (its object destroyed, or its scene unloaded).
//   OnApplicationQuit, OnApplicationPause(true/false) on the app's lifecycle.

#include <functional>
#include <memory>
#include <string>

#include "engine/fields.h"
#include "engine/routine.h"

namespace engine {

class GameObject;
class Transform;
class World;

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void OnClick() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  // Scene settings and methods that scene events may call.
  virtual void Fields(FieldVisitor& /*v*/) {}
  // Checks beyond the fields themselves (authored records the component names, counts that its
  // scene must meet), run by the content check once references are resolved; nothing has been
  // woken then. Each problem is reported with report(path, problem), the path relative to the
  // component ("/questList", "/dialoguesTrigger").
  virtual void CheckContent(const std::function<void(const std::string&, const std::string&)>& /*report*/) {}

  GameObject* gameObject() const { return object_; }
  Transform& transform() const;
  World& world() const;
  const std::string& TypeName() const { return *typeName_; }
  int StartOrder() const { return order_; }
  bool Started() const { return started_; }
  bool IsDestroyed() const { return destroyed_; }
  // Active in the hierarchy and not being destroyed.
  bool IsActive() const;

  template <class T>
  T* GetComponent() const;

  // Starts a routine owned by this component. It runs at once up to its first wait. A component
  // whose object is hidden cannot start routines (logged, nothing runs).
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  std::weak_ptr<const void> LifeToken() const { return life_; }

 private:
  friend class GameObject;
  friend class World;
  friend class SceneLoader;
  GameObject* object_ = nullptr;
  const std::string* typeName_ = nullptr;
  int order_ = 0;
  uint64_t sequence_ = 0;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyed_ = false;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace engine
