#pragma once
// The component types scene files may name, each with its start order. Start order is the one
// explicit table of the game (core/StartOrder.h, applied where each folder registers its types in
// its register_*.cpp): a smaller number starts earlier, equal numbers start in scene order, and
// Update runs in the same order.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;

class ComponentRegistry {
 public:
  struct Entry {
    std::string name;
    int order = 0;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> make;
  };

  template <class T>
  void Add(std::string name, int order = 0) {
    AddEntry(Entry{std::move(name), order, typeid(T), [] { return std::make_unique<T>(); }});
  }
  void AddEntry(Entry entry);

  const Entry* Find(std::string_view name) const;
  const Entry* Find(std::type_index type) const;
  // The registered name of a type, or "?" for one that is not registered.
  std::string_view NameOf(std::type_index type) const;
  const std::vector<std::unique_ptr<Entry>>& Entries() const { return entries_; }

  // A scene that the game's code loads by name. The content check refuses a scene list that does
  // not list it.
  void RequireScene(std::string name) { requiredScenes_.push_back(std::move(name)); }
  const std::vector<std::string>& RequiredScenes() const { return requiredScenes_; }

 private:
  std::vector<std::string> requiredScenes_;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::unordered_map<std::string, Entry*> byName_;
  std::unordered_map<std::type_index, Entry*> byType_;
};

// The engine's own component types (cameras, bodies, renderers, widgets, audio, animator).
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace engine
