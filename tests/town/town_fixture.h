#pragma once
// Plays the real town scene headless, through the input a player gives: taps on objects and
// screen points, presses and releases of on-screen buttons, and frames of 1/60 s. The saved store
// is a real SQLite file in a fresh folder per test.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/game_components.h"
#include "core/CoinManager.h"
#include "town/GameManager.h"
#include "core/SavedState.h"
#include "engine/log.h"
#include "engine/runner.h"
#include "engine/world.h"
#include "story/StoryDatabase.h"
#include "story/Zemo_CharacterManager.h"
#include "story/Zemo_DialogueManager.h"
#include "story/Zemo_DialogueTrigger.h"
#include "story/Zemo_QuestManager.h"
#include "story/Zemo_QuestPanel.h"
#include "story/Zemo_QuestPoint.h"
#include "story/Zemo_QuestPointerShower.h"
#include "apprentice/ClickablePoint_Shagerd.h"
#include "street/NewGameplay.h"
#include "tests/saved_file.h"
#include "tests/scene_player.h"
#include "street/Traffic.h"
#include "promo/PromoPoints.h"

// The built content folder, or the archive KAVEL_TEST_CONTENT names (the same content packed).
inline std::filesystem::path ContentLocation() {
  const char* packed = std::getenv("KAVEL_TEST_CONTENT");
  return packed && *packed ? std::filesystem::path(packed) : std::filesystem::path(KAVEL_ASSETS_OUT);
}

class TownTest : public ScenePlayer {
 protected:
  TownTest() {
    RegisterGameComponents(registry);
    // One folder per test, per run and per content location: copies of the suite running at the
    // same time on this machine (and the runs from the archive) do not share one another's save.
    dataDir = std::filesystem::path(::testing::TempDir()) /
              ((ContentLocation() == KAVEL_ASSETS_OUT ? "town-" : "town-packed-") + std::to_string(getpid()) + "-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dataDir);
    MakeWorld();
  }
  ~TownTest() override {
    world.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
  }

  void MakeWorld() {
    world.reset();
    world = std::make_unique<engine::World>(registry, ContentLocation());
    world->store.Open(dataDir / "kavel.db");
    world->clock.SetStart({2026, 12, 22, 10, 0, 0});
  }
  // Quits as the app would (store committed) and starts again with the same saved data.
  void Restart() {
    world->Quit();
    MakeWorld();
  }
  void LoadTown() {
    auto errors = world->LoadSceneNow("GamePlay");
    ASSERT_TRUE(errors.empty()) << errors.front().Text();
    Step();
  }
  // A saved game standing at the start of quest `index`, past the opening.
  void SaveAt(int index) {
    auto& s = world->store;
    s.SetInt(SavedState::kCurrentQuestIndex, index);
    s.SetInt(SavedState::kFirstDialogue, 1);
    s.SetInt(SavedState::kIsFirstTime, 1);
    s.SetInt(SavedState::kPaidQuestIndex, -1);  // not paid for yet
    s.Save();
  }
  // Taps through whatever dialogue is showing until it ends (at most `limit` taps).
  int TapThroughDialogue(int limit = 200) {
    int taps = 0;
    while (Dialogue() && Dialogue()->isDialogueActive && taps < limit) {
      Tap(engine::Vec2{960, 300});
      ++taps;
    }
    return taps;
  }

  int QuestIndexOf(bool (*kind)(const Zemo_QuestData&)) {
    const auto& quests = StoryDatabase::Get(*world).Quests();
    for (size_t i = 0; i < quests.size(); ++i)
      if (kind(*quests[i])) return static_cast<int>(i);
    return -1;
  }

  Zemo_QuestManager* Quests() { return Zemo_QuestManager::Instance; }
  Zemo_DialogueManager* Dialogue() { return Zemo_DialogueManager::Instance; }
  GameManager* Town() { return GameManager::Instance; }
  PlayerMovement* Player() { return Town() ? Town()->playerMovement.get() : nullptr; }
  float PlayerX() { return Player()->transform().position().x; }
  std::string ShownLine() { return Dialogue()->dialoguePlace ? Dialogue()->dialoguePlace->text : ""; }
  int SavedInt(const char* key) { return SavedIntIn(dataDir / "kavel.db", key); }

  engine::ComponentRegistry registry;
  std::filesystem::path dataDir;
};
