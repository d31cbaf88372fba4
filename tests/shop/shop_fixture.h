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

class ShopTest : public ::testing::Test {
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
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world->Frame(kFrame, {});
  }
  void StepSeconds(double seconds) { Step(static_cast<int>(seconds / kFrame + 0.5)); }
  void Send(engine::InputEvent e) { world->Frame(kFrame, {e}); }
  engine::Vec2 PointOf(const std::string& path) {
    auto p = engine::ScreenPointOf(*world, path);
    EXPECT_TRUE(p) << "no object at " << path;
    return p.value_or(engine::Vec2{});
  }
  void Tap(const std::string& path) {
    engine::Vec2 p = PointOf(path);
    Send({engine::InputEvent::Type::PointerDown, p, {}});
    Send({engine::InputEvent::Type::PointerUp, p, {}});
  }
  void Key(const std::string& key) {
    Send({engine::InputEvent::Type::KeyDown, {}, key});
    Send({engine::InputEvent::Type::KeyUp, {}, key});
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
  MarketItems* Wanted(int i) { return Market()->previousItems[static_cast<size_t>(i)].get(); }
  // An item that no box wants now.
  MarketItems* Unwanted() {
    for (auto& item : Market()->items)
      if (std::find(Market()->previousItems.begin(), Market()->previousItems.end(), item) ==
          Market()->previousItems.end())
        return item.get();
    return nullptr;
  }
  engine::GameObject* Object(const std::string& path) { return world->Find(path); }
  bool Shown(const std::string& path) {
    auto* o = Object(path);
    return o && o->activeInHierarchy();
  }

  static constexpr double kFrame = 1.0 / 60;
  uint32_t seed = 7;
  engine::ComponentRegistry registry;
  std::filesystem::path dataDir;
  std::unique_ptr<engine::World> world;
};
