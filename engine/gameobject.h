#pragma once
// Scene objects: a name, a parent, an active flag, a transform and components.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"

namespace engine {

class World;

// Position, rotation about the vertical axis (degrees; 0 faces right, 180 faces left) and
// scale, relative to the parent.
class Transform {
 public:
  Vec3 localPosition;
  float localRotationY = 0;
  Vec3 localScale{1, 1, 1};

  Vec3 position() const;
  void SetPosition(Vec3 world);
  float rotationY() const;
  void SetRotationY(float degrees);
  Vec3 lossyScale() const;
  // The world direction of local +x (unit length in x/z).
  Vec3 right() const;
  // Local to world and back, for points.
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  GameObject* gameObject() const { return owner_; }
  Transform* parent() const;

 private:
  friend class GameObject;
  GameObject* owner_ = nullptr;
};

class GameObject {
 public:
  explicit GameObject(World& world, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  World& world() const { return *world_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Showing or hiding an object does the same to its subtree's components: OnEnable/OnDisable,
  // and hiding ends their routines.
  void SetActive(bool active);
  bool IsDestroyed() const { return destroyed_; }

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  // Moves the object under a new parent (null: a root of its scene) keeping its world position.
  void SetParent(GameObject* parent, bool keepWorldPosition = true);
  // A descendant by relative path ("Panel/Button"), or null.
  GameObject* FindChild(std::string_view path) const;
  // "Root/Child/Grandchild" from the root of its scene.
  std::string Path() const;
  int SceneHandle() const { return scene_; }
  bool keepAlive() const { return keepAlive_; }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* child : children_)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  // Adds a component of a registered type (the registry gives its start order); Awake runs at
  // once, Start before its first update.
  template <class T>
  T* AddComponent();
  Component* AddComponent(std::string_view typeName);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  std::weak_ptr<const void> LifeToken() const { return life_; }

 private:
  friend class World;
  friend class Transform;
  void UpdateActiveInHierarchy(bool parentActive);
  Component* Attach(std::unique_ptr<Component> component, const std::string* typeName, int order);

  World* world_;
  std::string name_;
  Transform transform_;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool keepAlive_ = false;
  int scene_ = 0;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

template <class T>
T* Component::GetComponent() const {
  return object_ ? object_->GetComponent<T>() : nullptr;
}

template <class T>
bool RefTo<T>::Bind(GameObject* object) {
  if (!object) {
    ref = nullptr;
    return true;
  }
  if constexpr (std::is_same_v<T, GameObject>) {
    ref = object;
    return true;
  } else {
    T* c = object->GetComponent<T>();
    ref = c;
    return c != nullptr;
  }
}

template <class T>
GameObject* RefTo<T>::Object() const {
  T* t = ref.get();
  if (!t) return nullptr;
  if constexpr (std::is_same_v<T, GameObject>) {
    return t;
  } else {
    return t->gameObject();
  }
}

}  // namespace engine
