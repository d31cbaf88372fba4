#pragma once
// Scene settings. Every component type declares its settings once, in
//
//   void Fields(FieldVisitor& v) override {
//     v.Field("_speed", _speed);
//     v.Field("mainCamera", mainCamera);          // Ref<Camera_Main>: an object path in the file
//     v.Field("ringingClip", ringingClip);        // AudioClipAsset: a sound's asset name
//     v.Method("MoveRight", [this] { MoveRight(); });
//   }
//
// and the same declaration loads a scene file, checks it, resolves references and dumps state.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <typeindex>
#include <type_traits>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"

namespace engine {

class GameObject;
class Component;
class FieldVisitor;
class AudioClip;
class World;

// A reference to an object or a component, written in scene files as the object's path
// ("Canvas/Panel/Button"); a component reference takes the first component of its type there.
class RefField {
 public:
  virtual ~RefField() = default;
  // Points the reference at this object (or the matching component on it); false if the object
  // has no component of the wanted type.
  virtual bool Bind(GameObject* object) = 0;
  virtual GameObject* Object() const = 0;
  virtual std::type_index Type() const = 0;
};

template <class T>
class RefTo final : public RefField {
 public:
  bool Bind(GameObject* object) override;
  GameObject* Object() const override;
  std::type_index Type() const override { return typeid(T); }
  Ref<T> ref;
};

// Asset kinds that scene files name.
enum class AssetKind { Image, Sound, Skeleton, Font };

// A named asset. The name is what the file says ("ring" for assets/sounds/ring.ogg).
struct AssetName {
  std::string name;
  bool Empty() const { return name.empty(); }
  bool operator==(const AssetName&) const = default;
};

struct ImageAsset : AssetName {};
struct SkeletonAsset : AssetName {};
struct AudioClipAsset : AssetName {
  std::shared_ptr<const AudioClip> clip;  // set when the scene is loaded
  const AudioClip* get() const { return clip.get(); }
};

// One persistent call of an event: "call method M of a component on the object at path P".
struct PersistentCall {
  std::string target;
  std::string method;
  // A fixed argument the call passes to its method instead of the event's: a number
  // ("argument": 2, to a method that takes a number) or a point ("argument": [x, y]).
  std::optional<float> number;
  std::optional<Vec2> point;
  bool HasArgument() const { return number || point; }
};

// What a component offers to a scene's events under one method name.
struct MethodEntry {
  std::function<void()> none;
  std::function<void(float)> withFloat;
  std::function<void(bool)> withBool;
  std::function<void(Vec2)> withPoint;  // takes the call's own fixed point
};

class EventBase {
 public:
  virtual ~EventBase() = default;
  std::vector<PersistentCall> calls;  // as written in the scene file
  // Adds the resolved method of one call; false if its form does not fit this event.
  virtual bool BindCall(const MethodEntry& method) = 0;
  virtual void ClearBound() = 0;
};

// An event with no argument, a float or a bool: persistent calls from the scene file plus
// listeners added in code. Handlers stay registered until removed.
template <class... Args>
class Event final : public EventBase {
 public:
  using Handler = std::function<void(Args...)>;
  int AddListener(Handler h) {
    handlers_.push_back({nextId_, std::move(h)});
    return nextId_++;
  }
  void RemoveListener(int id) {
    std::erase_if(handlers_, [id](const auto& e) { return e.id == id; });
  }
  void RemoveAllListeners() { handlers_.clear(); }
  void Invoke(Args... args) {
    // Copies: a handler may add or remove handlers.
    auto bound = bound_;
    auto handlers = handlers_;
    for (auto& b : bound) b(args...);
    for (auto& h : handlers) h.fn(args...);
  }
  bool BindCall(const MethodEntry& m) override {
    if constexpr (sizeof...(Args) == 0) {
      if (!m.none) return false;
      bound_.push_back(m.none);
    } else if constexpr (std::is_same_v<std::tuple<Args...>, std::tuple<float>>) {
      if (m.withFloat) {
        bound_.push_back(m.withFloat);
      } else if (m.none) {
        bound_.push_back([f = m.none](float) { f(); });
      } else {
        return false;
      }
    } else if constexpr (std::is_same_v<std::tuple<Args...>, std::tuple<bool>>) {
      if (m.withBool) {
        bound_.push_back(m.withBool);
      } else if (m.none) {
        bound_.push_back([f = m.none](bool) { f(); });
      } else {
        return false;
      }
    } else {
      return false;
    }
    return true;
  }
  void ClearBound() override { bound_.clear(); }

 private:
  struct Entry {
    int id;
    Handler fn;
  };
  std::vector<Handler> bound_;
  std::vector<Entry> handlers_;
  int nextId_ = 1;
};

// Adapts a list of any visitable element type for the visitor.
class ListAdapter {
 public:
  virtual ~ListAdapter() = default;
  virtual size_t Size() const = 0;
  virtual void Resize(size_t n) = 0;
  virtual void VisitElement(FieldVisitor& v, size_t index) = 0;
};

// Adapts a record type with its own Fields(FieldVisitor&) member.
class StructAdapter {
 public:
  virtual ~StructAdapter() = default;
  virtual void VisitFields(FieldVisitor& v) = 0;
};

template <class T>
concept HasFields = requires(T t, FieldVisitor& v) { t.Fields(v); };

// Names of an enumeration's members, in the order of their values from 0.
template <class E>
struct EnumNames;  // specialise: static constexpr std::span<const char* const> names

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::names; };

// Every field kind is a pure virtual here, so a visitor that must handle each kind (the JSON
// reader and writer, the component catalog) fails to compile when a kind is added and it is not
// taught it. A visitor that reads only some kinds derives from NullFieldVisitor instead.
class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  virtual void Field(const char* name, bool& value) = 0;
  virtual void Field(const char* name, int& value) = 0;
  virtual void Field(const char* name, float& value) = 0;
  virtual void Field(const char* name, std::string& value) = 0;
  virtual void Field(const char* name, Vec2& value) = 0;
  virtual void Field(const char* name, Vec3& value) = 0;
  virtual void Field(const char* name, Color& value) = 0;
  virtual void Field(const char* name, RefField& value) = 0;
  virtual void Field(const char* name, AssetName& value, AssetKind kind) = 0;
  virtual void Field(const char* name, AudioClipAsset& value) = 0;
  // An enumeration stored by member name.
  virtual void EnumField(const char* name, int& value, std::span<const char* const> names) = 0;
  virtual void List(const char* name, ListAdapter& list) = 0;
  virtual void Struct(const char* name, StructAdapter& record) = 0;
  virtual void EventField(const char* name, EventBase& event) = 0;

  // Methods a scene's events may call; visitors that do not bind events ignore them.
  virtual void Method(const char* /*name*/, std::function<void()> /*fn*/) {}
  virtual void MethodFloat(const char* /*name*/, std::function<void(float)> /*fn*/) {}
  virtual void MethodBool(const char* /*name*/, std::function<void(bool)> /*fn*/) {}
  // A method that takes a point; a persistent call gives it as its "argument".
  virtual void MethodPoint(const char* /*name*/, std::function<void(Vec2)> /*fn*/) {}

  // Conveniences that forward to the virtual forms.
  template <class T>
  void Field(const char* name, Ref<T>& ref);
  void Field(const char* name, ImageAsset& a) { Field(name, static_cast<AssetName&>(a), AssetKind::Image); }
  void Field(const char* name, SkeletonAsset& a) { Field(name, static_cast<AssetName&>(a), AssetKind::Skeleton); }
  template <NamedEnum E>
  void Field(const char* name, E& value) {
    int raw = static_cast<int>(value);
    EnumField(name, raw, EnumNames<E>::names);
    value = static_cast<E>(raw);
  }
  template <HasFields T>
  void Field(const char* name, T& record) {
    struct Adapter final : StructAdapter {
      T& r;
      explicit Adapter(T& x) : r(x) {}
      void VisitFields(FieldVisitor& v) override { r.Fields(v); }
    } adapter(record);
    Struct(name, adapter);
  }
  template <class T>
  void Field(const char* name, std::vector<T>& list) {
    struct Adapter final : ListAdapter {
      std::vector<T>& l;
      explicit Adapter(std::vector<T>& x) : l(x) {}
      size_t Size() const override { return l.size(); }
      void Resize(size_t n) override { l.resize(n); }
      void VisitElement(FieldVisitor& v, size_t i) override { v.Field("", l[i]); }
    } adapter(list);
    List(name, adapter);
  }
  template <class... Args>
  void Field(const char* name, Event<Args...>& event) {
    EventField(name, event);
  }
};

// A visitor that reads only some kinds: every kind it does not override is passed over. Lists and
// records are not entered either; a visitor that looks inside them overrides List and Struct.
class NullFieldVisitor : public FieldVisitor {
 public:
  void Field(const char* /*name*/, bool& /*value*/) override {}
  void Field(const char* /*name*/, int& /*value*/) override {}
  void Field(const char* /*name*/, float& /*value*/) override {}
  void Field(const char* /*name*/, std::string& /*value*/) override {}
  void Field(const char* /*name*/, Vec2& /*value*/) override {}
  void Field(const char* /*name*/, Vec3& /*value*/) override {}
  void Field(const char* /*name*/, Color& /*value*/) override {}
  void Field(const char* /*name*/, RefField& /*value*/) override {}
  void Field(const char* /*name*/, AssetName& /*value*/, AssetKind /*kind*/) override {}
  void Field(const char* /*name*/, AudioClipAsset& /*value*/) override {}
  void EnumField(const char* /*name*/, int& /*value*/, std::span<const char* const> /*names*/) override {}
  void List(const char* /*name*/, ListAdapter& /*list*/) override {}
  void Struct(const char* /*name*/, StructAdapter& /*record*/) override {}
  void EventField(const char* /*name*/, EventBase& /*event*/) override {}
};

// A Ref<T> field is visited through a temporary RefTo<T> that carries the binding in and out;
// the path itself lives only in the scene file.
template <class T>
void FieldVisitor::Field(const char* name, Ref<T>& ref) {
  RefTo<T> adapter;
  adapter.ref = ref;
  Field(name, static_cast<RefField&>(adapter));
  ref = adapter.ref;
}

}  // namespace engine
