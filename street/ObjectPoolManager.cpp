/*
 * Fills the pool once at start, then searches it in order on each request.
 */
#include "street/ObjectPoolManager.h"

#include "engine/world.h"

void ObjectPoolManager::Start() {
  auto* original = _interactObject.get();
  if (!original) return;
  for (int i = 0; i < amountToPool; ++i) {
    engine::GameObject* copy = world().Instantiate(original, original->transform().position());
    copy->SetActive(false);
    pooledObjects.emplace_back(copy);
  }
}

engine::GameObject* ObjectPoolManager::GetPooledObjects() const {
  // Nothing is marked as taken, so a caller must show the copy before asking again.
  for (const auto& ref : pooledObjects)
    if (auto* o = ref.get(); o && !o->activeSelf()) return o;
  return nullptr;
}
