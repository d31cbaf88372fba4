#pragma once
// Weak handles to objects and components. A handle reads as null once its target has been
// destroyed, so code that keeps a reference across frames never touches a dead object.

#include <memory>
#include <string>

namespace engine {

class GameObject;
class Component;

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  template <class U>
  Ref(const Ref<U>& other) requires std::is_convertible_v<U*, T*> {
    Reset(other.get());
  }

  T* get() const {
    if (auto locked = weak_.lock()) return target_;
    return nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

  void Reset(T* target) {
    target_ = target;
    weak_ = target ? target->LifeToken() : std::weak_ptr<const void>();
  }

 private:
  T* target_ = nullptr;
  std::weak_ptr<const void> weak_;
};

}  // namespace engine
