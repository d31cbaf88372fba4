#pragma once
// Plays the real shop scene headless, through the input a player gives: taps on shelf items and
// on-screen controls, keys, and frames of 1/60 s. The saved store is a real SQLite file in a fresh
// folder per test.

#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/game_components.h"
#include "core/CoinManager.h"
#include "core/SavedState.h"
#include "engine/runner.h"
#include "engine/world.h"
#include "grocery/MarketManager.h"
#include "grocery/PauseMenu.h"
#include "grocery/ShiftEnd.h"
#include "grocery/Timer.h"
#include "grocery/Torvan_CoinManager.h"
#include "grocery/Torvan_DialoguesManager.h"
#include "grocery/Torvan_GameOver.h"
#include "grocery/Tutorial_Torvan.h"
#include "tests/scene_player.h"

class ShopTest : public ScenePlayer {
 protected:
  ShopTest() {
    RegisterGameComponents(registry);
    dataDir = std::filesystem::path(::testing::TempDir()) /
              ("shop-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(getpid()));  // test runs of other checkouts use the same names
    std::filesystem::remove_all(dataDir);
    MakeWorld();
  }
  ~ShopTest() override {
    world.reset();
    std::filesystem::remove_all(dataDir);
  }

  void MakeWorld() {
    world.reset();
    world = std::make_unique<engine::World>(registry, KAVEL_ASSETS_OUT);
    world->store.Open(dataDir / "kavel.db");
    world->clock.SetStart({2026, 12, 22, 10, 0, 0});
    world->random.Seed(seed);
  }
  // Opens the shop; `tutorialSeen` stands for a player who has closed the tutorial before.
  void OpenShop(bool tutorialSeen = true, const std::string& scene = "Torvan") {
    if (tutorialSeen) SavedState::WriteTutorialFlag(world->store, scene);
    auto errors = world->LoadSceneNow(scene);
    ASSERT_TRUE(errors.empty()) << errors.front().Text();
    Step();
  }
  // Taps a shelf item as the player would.
  void TapItem(const MarketItems* item) { Tap("Shelves/" + item->gameObject()->name()); }

  MarketManager* Market() { return MarketManager::Instance; }
  Timer* Clock() { return ShiftClock(*world); }
  Torvan_GameOver* Result() { return Clock() ? Clock()->gameOver_Page.get() : nullptr; }
  PauseMenu* Pause() { return world->FindFirst<PauseMenu>(); }
  int ShiftCoins() { return world->store.GetInt(SavedState::kGameplayCoins, -1); }
  int Wallet() { return CoinManager::Coins(world->store); }
  std::string BoxText(int i) { return Market()->boxes[static_cast<size_t>(i)]->itemText->text; }
  MarketItems* Wanted(int i) { return Market()->wantedItems[static_cast<size_t>(i)].get(); }
  // An item that no box wants now.
  MarketItems* Unwanted() {
    for (auto& item : Market()->items)
      if (std::find(Market()->wantedItems.begin(), Market()->wantedItems.end(), item) ==
          Market()->wantedItems.end())
        return item.get();
    return nullptr;
  }
  engine::GameObject* Object(const std::string& path) { return world->Find(path); }
  bool Shown(const std::string& path) {
    auto* o = Object(path);
    return o && o->activeInHierarchy();
  }

  uint32_t seed = 7;
  engine::ComponentRegistry registry;
  std::filesystem::path dataDir;
};
