/*
 * Checks the object pool inside a real world with an in-memory store: one frame fills the pool,
 * then copies are taken until none is left and one is given back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/world.h"
#include "street/ObjectPoolManager.h"
#include "street/register_street.h"

TEST(ObjectPool, KeepsHiddenCopiesAndHandsOutTheFirstOneNotShown) {
  engine::ComponentRegistry registry;
  engine::RegisterEngineComponents(registry);
  RegisterStreetComponents(registry);
  engine::World world(registry, "");
  world.store.OpenInMemory();
  auto* original = world.CreateObject("Passer");
  original->transform().SetPosition({4, -2, 0});
  auto* pool = world.CreateObject("Pool")->AddComponent<ObjectPoolManager>();
  // Size and original are set before the first frame, since Start reads both when it makes the
  // copies.
  pool->amountToPool = 3;
  pool->_interactObject = original;
  world.Frame(1.0 / 60, {});

  ASSERT_EQ(pool->pooledObjects.size(), 3u);
  std::set<engine::GameObject*> handedOut;
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* copy = pool->GetPooledObjects();
    ASSERT_NE(copy, nullptr) << i;
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy, pool->pooledObjects[static_cast<size_t>(i)].get()) << "the first one not shown";
    EXPECT_EQ(copy->transform().position(), (engine::Vec3{4, -2, 0}));
    // Showing the copy is what makes the next call move on to index i + 1.
    copy->SetActive(true);  // taken into use
    handedOut.insert(copy);
  }
  EXPECT_EQ(handedOut.size(), 3u);
  EXPECT_EQ(pool->GetPooledObjects(), nullptr) << "all in use";
  // Hiding the middle copy shows that the search passes over index 0, still in use, and returns
  // index 1.
  pool->pooledObjects[1]->SetActive(false);  // given back
  EXPECT_EQ(pool->GetPooledObjects(), pool->pooledObjects[1].get());
  EXPECT_EQ(ObjectPoolManager::Instance, pool);
}
