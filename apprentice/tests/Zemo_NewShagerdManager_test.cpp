/*
 * Checks the income of Zemo_NewShagerdManager, first as plain arithmetic through Earned and then
 * through the store. The fixture builds a world with an in-memory store and a clock set to a fixed
 * moment, which the tests move by hand with Advance. A typical test hires, advances the clock,
 * calls LoadShagerd to count the coins and then hands them over with CheckAndAddCoins or
 * CheckCoins, looking at both the manager and the store.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "apprentice/Zemo_NewShagerdManager.h"
#include "apprentice/register_apprentice.h"
#include "core/CoinManager.h"
#include "core/SavedState.h"
#include "core/register_core.h"
#include "engine/world.h"
#include "story/register_story.h"

TEST(ApprenticeIncome, WholeSecondsTimesTheRateUpToTheCap) {
  using M = Zemo_NewShagerdManager;
  // At one coin a second, 3 hours give 10800, under the cap, while 6 hours give 21600 and are cut
  // to 20000. 13:53:20 is exactly 50000 seconds, so one second less must give 49999. Part seconds
  // are dropped (59.9 gives 59), and Earned lets a negative result through instead of raising it
  // to 0.
  struct Case {
    double seconds;
    int32_t cap, expected;
  } cases[] = {
      {3 * 3600, M::kNormalCap, 10800},
      {6 * 3600, M::kNormalCap, 20000},
      {13 * 3600 + 53 * 60 + 20, M::kVipCap, 50000},
      {13 * 3600 + 53 * 60 + 19, M::kVipCap, 49999},
      {59.9, M::kNormalCap, 59},
      {-120, M::kNormalCap, -120},  // a clock set back: nothing to hand over
      {0, 0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(M::Earned(c.seconds, 1, c.cap), c.expected) << c.seconds;
}

namespace {
class Apprentice : public ::testing::Test {
 protected:
  Apprentice() {
    engine::RegisterEngineComponents(registry);
    RegisterCoreComponents(registry);
    RegisterStoryComponents(registry);
    RegisterApprenticeComponents(registry);
    world = std::make_unique<engine::World>(registry, "");
    world->store.OpenInMemory();
    world->clock.SetStart({2026, 12, 22, 10, 0, 0});
    manager = world->CreateObject("Apprentice")->AddComponent<Zemo_NewShagerdManager>();
  }
  // Declared before the world so that it is destroyed after it: members go in reverse order, and
  // the world was built from this registry.
  engine::ComponentRegistry registry;
  std::unique_ptr<engine::World> world;
  Zemo_NewShagerdManager* manager;
};
}  // namespace

TEST_F(Apprentice, HiringStoresTheKindTheMomentAndTheHeldCoins) {
  manager->CurrentShagerd.CollectedCoins = 42;
  manager->BuyNormalShagerd();
  EXPECT_EQ(world->store.GetString(SavedState::kShagerdType), "Normal");
  EXPECT_EQ(world->store.GetString(SavedState::kLastExitTime), "2026-12-22 10:00:00");
  EXPECT_EQ(world->store.GetInt(SavedState::kCollectedCoins), 42);
  EXPECT_FALSE(world->store.HasPendingWrites()) << "saved at once";
  EXPECT_EQ(manager->CurrentShagerd.MaxCoins, 20000);
}

TEST_F(Apprentice, CoinsAreCountedFromTheStoredMomentAndHandedOverOnce) {
  manager->BuyVIPShagerd();
  // 3 hours are 10800 seconds, well under the VIP cap of 50000; added to the 100 set below, they
  // make 10900.
  world->clock.Advance(3 * 3600);
  manager->LoadShagerd();
  EXPECT_EQ(manager->CurrentShagerd.Type, ShagerdType::VIP);
  EXPECT_EQ(manager->CurrentShagerd.CollectedCoins, 10800);
  world->store.SetInt(SavedState::kCoins, 100);
  manager->CheckAndAddCoins();
  EXPECT_EQ(world->store.GetInt(SavedState::kCoins), 10900);
  EXPECT_EQ(manager->CurrentShagerd.CollectedCoins, 0);
  manager->CheckAndAddCoins();
  EXPECT_EQ(world->store.GetInt(SavedState::kCoins), 10900) << "nothing left to hand over";
}

TEST_F(Apprentice, AHandOverIsCommittedWithItsMomentSoASceneStartNeverPaysItAgain) {
  // A real file takes the place of the fixture's in-memory store, and a copy left by an earlier
  // run is removed first.
  const auto file = std::filesystem::path(::testing::TempDir()) / "apprentice-handover.db";
  std::filesystem::remove(file);
  ASSERT_TRUE(world->store.Open(file));
  world->store.SetInt(SavedState::kCoins, 100);
  manager->BuyNormalShagerd();
  world->clock.Advance(3 * 3600);
  manager->LoadShagerd();
  manager->CheckAndAddCoins();

  // Both the balance and the new reference moment are in the file, not only in memory.
  EXPECT_FALSE(world->store.HasPendingWrites());
  EXPECT_EQ(world->store.GetInt(SavedState::kCoins), 10900);
  EXPECT_EQ(world->store.GetString(SavedState::kLastExitTime), "2026-12-22 13:00:00");

  // Menu, town, menu, town: each scene start counts only what was earned since the hand-over.
  manager->LoadShagerd();
  EXPECT_EQ(manager->CurrentShagerd.CollectedCoins, 0);
  manager->CheckAndAddCoins();
  // 10900 plus these 90 seconds gives the 10990 expected at the end.
  world->clock.Advance(90);
  manager->LoadShagerd();
  EXPECT_EQ(manager->CurrentShagerd.CollectedCoins, 90);
  manager->CheckCoins();
  manager->LoadShagerd();
  EXPECT_EQ(manager->CurrentShagerd.CollectedCoins, 0) << "the hand-over without the panel moves the moment too";
  EXPECT_EQ(world->store.GetInt(SavedState::kCoins), 10990);
  std::filesystem::remove(file);
}

TEST_F(Apprentice, WithoutAnApprenticeOrAReadableMomentNothingIsCounted) {
  manager->CurrentShagerd.CollectedCoins = 500;
  world->store.SetInt(SavedState::kCoins, 10);
  manager->CheckCoins();
  EXPECT_EQ(world->store.GetInt(SavedState::kCoins), 10) << "no apprentice, no hand-over";
  world->store.SetString(SavedState::kShagerdType, "Normal");
  world->store.SetString(SavedState::kLastExitTime, "yesterday");
  // Clears the 500 set above, so a leftover amount cannot stand in for the result of the load.
  manager->CurrentShagerd = {};
  manager->LoadShagerd();
  EXPECT_EQ(manager->CurrentShagerd.CollectedCoins, 0);
}
