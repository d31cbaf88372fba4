/*
 * Holds the component types by name and by type, so that either key leads to the same entry. One
 * list owns the entries in order of registration, while two maps point into it.
 * RegisterEngineComponents fills in the engine's own types through Add, which builds an entry and
 * hands it to AddEntry.
 */
#include "engine/registry.h"

#include "engine/assert.h"
#include "engine/gameobject.h"

namespace engine {

void ComponentRegistry::AddEntry(Entry entry) {
  KAVEL_ASSERT(!byName_.count(entry.name));
  // The entry goes on the heap because the maps keep plain pointers to it, which must stay good
  // when entries_ grows.
  auto owned = std::make_unique<Entry>(std::move(entry));
  byName_[owned->name] = owned.get();
  byType_[owned->type] = owned.get();
  entries_.push_back(std::move(owned));
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::string_view ComponentRegistry::NameOf(std::type_index type) const {
  // GameObject is answered ahead of the table, so it needs no entry.
  if (type == typeid(GameObject)) return "GameObject";
  const Entry* e = Find(type);
  return e ? std::string_view(e->name) : std::string_view("?");
}

}  // namespace engine

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/widgets.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& r) {
  r.Add<Camera>("Camera");
  r.Add<Body2D>("Body2D");
  r.Add<Collider2D>("Collider2D");
  r.Add<SpriteRenderer>("SpriteRenderer");
  r.Add<ShapeRenderer>("ShapeRenderer");
  r.Add<Animator>("Animator");
  r.Add<FlagPanel>("FlagPanel");
  r.Add<AudioSource>("AudioSource");
  r.Add<RectTransform>("RectTransform");
  r.Add<Canvas>("Canvas");
  r.Add<Image>("Image");
  r.Add<Panel>("Panel");
  r.Add<Text>("Text");
  r.Add<RtlText>("RtlText");
  r.Add<Button>("Button");
  r.Add<Slider>("Slider");
  r.Add<Toggle>("Toggle");
}

}  // namespace engine
