/*
 * Keeps a tree of objects whose transforms store local values only; world position, angle and
 * scale are worked out on each call by walking up the parents. The effective active flag is cached
 * instead: a change of an object's own flag or parent is pushed down its subtree, and the world is
 * told of each flip. Components are built from the world's registry, tied to their object, then
 * handed to the world.
 */
#include "engine/gameobject.h"

#include <algorithm>
#include <numbers>

#include "engine/log.h"
#include "engine/world.h"

namespace engine {
namespace {

// A turn of 90 takes (1, 0, 0) to about (0, 0, -1). Zero returns early, so unrotated points stay
// exact.
Vec3 RotateY(Vec3 p, float degrees) {
  if (degrees == 0) return p;
  double r = degrees * std::numbers::pi / 180.0;
  float c = static_cast<float>(std::cos(r)), s = static_cast<float>(std::sin(r));
  return {p.x * c + p.z * s, p.y, -p.x * s + p.z * c};
}

Vec3 Scale(Vec3 p, Vec3 s) { return {p.x * s.x, p.y * s.y, p.z * s.z}; }
// An axis scaled by zero has lost its value and comes back as 0: (6, 5, 3) by (2, 0, 1) gives (3,
// 0, 3).
Vec3 Unscale(Vec3 p, Vec3 s) {
  return {s.x != 0 ? p.x / s.x : 0, s.y != 0 ? p.y / s.y : 0, s.z != 0 ? p.z / s.z : 0};
}

}  // namespace

Transform* Transform::parent() const {
  return owner_ && owner_->parent_ ? &owner_->parent_->transform_ : nullptr;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  // Scale, then rotation, then offset: with scale 2, angle 180 and position (10, 0, 0), local (1,
  // 0, 0) becomes (8, 0, 0).
  Vec3 inParent = localPosition + RotateY(Scale(local, localScale), localRotationY);
  Transform* p = parent();
  return p ? p->TransformPoint(inParent) : inParent;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  Transform* p = parent();
  // Parents are undone first, then this level in reverse order: 8 less 10 is -2, turned back 2,
  // unscaled 1.
  Vec3 inParent = p ? p->InverseTransformPoint(world) : world;
  return Unscale(RotateY(inParent - localPosition, -localRotationY), localScale);
}

Vec3 Transform::position() const {
  Transform* p = parent();
  return p ? p->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vec3 world) {
  Transform* p = parent();
  localPosition = p ? p->InverseTransformPoint(world) : world;
}

float Transform::rotationY() const {
  Transform* p = parent();
  return (p ? p->rotationY() : 0) + localRotationY;
}

void Transform::SetRotationY(float degrees) {
  Transform* p = parent();
  localRotationY = degrees - (p ? p->rotationY() : 0);
}

Vec3 Transform::lossyScale() const {
  Transform* p = parent();
  return p ? Scale(p->lossyScale(), localScale) : localScale;
}

Vec3 Transform::right() const { return RotateY({1, 0, 0}, rotationY()); }

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {
  transform_.owner_ = this;
}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
  bool now = parentActive && activeSelf_;
  // Only a real change reaches the world, so an object whose own flag is off stays silent when its
  // parent is shown. The cached flag is set before the call, and a parent is reported before its
  // children.
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    if (now)
      world_->ObjectActivated(this);
    else
      world_->ObjectDeactivated(this);
  }
  for (GameObject* child : children_) child->UpdateActiveInHierarchy(activeInHierarchy_);
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPosition) {
  if (parent == parent_ || parent == this) return;
  // These are computed through the current parent, so they must be read before the link changes.
  Vec3 worldPos = transform_.position();
  float worldRot = transform_.rotationY();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
    scene_ = parent_->scene_;
  }
  if (keepWorldPosition) {
    transform_.SetPosition(worldPos);
    transform_.SetRotationY(worldRot);
  }
  UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

// An empty path gives this object. Among children of equal name the first wins, with no
// backtracking if the rest of the path fails below it; hidden children match too.
GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (GameObject* c : at->children_)
      if (!c->destroyed_ && c->name_ == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    at = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<GameObject*>(at);
}

std::string GameObject::Path() const {
  std::string path = name_;
  for (const GameObject* p = parent_; p; p = p->parent_) path = p->name_ + "/" + path;
  return path;
}

Component* GameObject::AddComponent(std::string_view typeName) {
  const auto* entry = world_->registry().Find(typeName);
  if (!entry) {
    Log::Errorf("%s: no component type \"%.*s\"", Path().c_str(), static_cast<int>(typeName.size()),
                typeName.data());
    return nullptr;
  }
  // The component keeps a pointer to the entry's name, so the entry must outlive it.
  return Attach(entry->make(), &entry->name, entry->order);
}

Component* GameObject::Attach(std::unique_ptr<Component> component, const std::string* typeName, int order) {
  Component* raw = component.get();
  // Set before ComponentAdded, so the world receives a component that already knows its object,
  // type and order.
  raw->object_ = this;
  raw->typeName_ = typeName;
  raw->order_ = order;
  components_.push_back(std::move(component));
  world_->ComponentAdded(raw);
  return raw;
}

Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }
bool Component::IsActive() const { return object_ && !destroyed_ && object_->activeInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!IsActive()) {
    Log::Errorf("%s: routine not started: the object is hidden", object_ ? object_->Path().c_str() : "?");
    return {};
  }
  return world().scheduler.Start(this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) { world().scheduler.Stop(handle); }
void Component::StopAllRoutines() { world().scheduler.StopOwnedBy(this); }

}  // namespace engine
