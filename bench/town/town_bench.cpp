// One frame of the real town with all its components while the player walks, reported beside
// the 16.7 ms budget of a 60 Hz display. Drawing is not included (see the front end's bench).

#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/game_components.h"
#include "core/GameManager.h"
#include "core/SavedState.h"
#include "engine/log.h"
#include "engine/world.h"

namespace {

void BM_TownFrameWhileWalking(benchmark::State& state) {
  engine::Log::SetQuiet(true);
  engine::ComponentRegistry registry;
  RegisterGameComponents(registry);
  engine::World world(registry, KAVEL_ASSETS_OUT);
  world.store.OpenInMemory();
  world.store.SetInt(SavedState::kCurrentQuestIndex, 5);
  world.store.SetInt(SavedState::kFirstDialogue, 1);
  world.store.SetInt(SavedState::kIsFirstTime, 1);
  if (!world.LoadSceneNow("GamePlay").empty()) {
    state.SkipWithError("the town scene does not load");
    return;
  }
  world.Frame(1.0 / 60, {});
  bool left = false;
  int frames = 0;
  for (auto _ : state) {
    // Walk back and forth along the street so the camera, triggers and characters all work.
    if (frames++ % 600 == 0) {
      if (auto* gm = GameManager::Instance) {
        left ? gm->StopMovingLeft() : gm->StopMovingRight();
        left = !left;
        left ? gm->MoveLeft() : gm->MoveRight();
      }
    }
    world.Frame(1.0 / 60, {});
  }
  state.counters["objects"] = static_cast<double>(world.ObjectCount());
  state.counters["budget_fraction"] = benchmark::Counter(
      static_cast<double>(state.iterations()) / (1000.0 / 16.7), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TownFrameWhileWalking)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
