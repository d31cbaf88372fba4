// The real town (a save at quest 5) beside the 16.7 ms budget of a 60 Hz display:
// - one frame of the game's own work while the player walks (no drawing), as a plain fraction of
//   the budget;
// - a headless run: game seconds per real second, with the mixer summing sound nobody hears and
//   with sound positions only moved on (before: 947 times real time, mixing);
// - the frame drawn by the software renderer at 1280x720 on SDL's offscreen driver, walking and
//   standing, drawing everything and drawing only what changed; and at a phone's 2400x1080.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "app/game_components.h"
#include "bench/frame_budget.h"
#include "town/GameManager.h"
#include "core/SavedState.h"
#include "engine/log.h"
#include "engine/sdl/sdl_platform.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/world.h"

namespace {

constexpr double kFrame = 1.0 / 60;

struct Town {
  engine::ComponentRegistry registry;
  std::unique_ptr<engine::World> world;
  bool left = false;
  int frames = 0;

  bool Open() {
    world = bench::OpenScene(registry, "GamePlay", [](engine::Store& s) {
      s.SetInt(SavedState::kCurrentQuestIndex, 5);
      s.SetInt(SavedState::kFirstDialogue, 1);
      s.SetInt(SavedState::kIsFirstTime, 1);
    });
    return world != nullptr;
  }
  // One frame; while walking, back and forth along the street so the camera, triggers and
  // characters all work.
  void Frame(bool walk) {
    if (walk && frames++ % 600 == 0) {
      if (auto* gm = GameManager::Instance) {
        left ? gm->StopMovingLeft() : gm->StopMovingRight();
        left = !left;
        left ? gm->MoveLeft() : gm->MoveRight();
      }
    }
    world->Frame(kFrame, {});
  }
};

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Before: 17.3 us a frame, a budget fraction of 0.00104.
void BM_TownFrameWhileWalking(benchmark::State& state) {
  Town town;
  if (!town.Open()) {
    state.SkipWithError("the town scene does not load");
    return;
  }
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) town.Frame(true);
  bench::ReportBudget(state, std::chrono::steady_clock::now() - start);
  state.counters["objects"] = static_cast<double>(town.world->ObjectCount());
}
BENCHMARK(BM_TownFrameWhileWalking)->Unit(benchmark::kMicrosecond);

// Headless, as `kavel --headless` runs: how many seconds of play pass in one real second, with
// the sound mixed as a device would (as it was before: 947 times real time) and only moved on.
void BM_TownHeadlessRun(benchmark::State& state) {
  Town town;
  if (!town.Open()) {
    state.SkipWithError("the town scene does not load");
    return;
  }
  town.world->audio.mixWhenHeadless = state.range(0) != 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) town.Frame(true);
  const double real = Seconds(std::chrono::steady_clock::now() - start);
  state.counters["times_real_time"] = static_cast<double>(state.iterations()) * kFrame / real;
}
BENCHMARK(BM_TownHeadlessRun)->Arg(1)->Arg(0)->ArgNames({"mixed"})->Unit(benchmark::kMicrosecond);

// Milliseconds of drawing alone (the frame's game work is left out of the figure), drawing
// everything every frame and drawing only what changed. Before interpolation, culling and
// drawing only what changed: 6.1 ms walking, 7.9 ms standing. Standing, drawing only what
// changed, before the listing was made cheaper: 1.15-1.32 ms, of which listing 0.26 ms (now
// 0.175 ms); most of the rest is SDL rasterising the idle skeletons' triangles. Before what
// opaque images hide was left out (occlusion 0): 4.63 ms walking, 1.13 ms standing.
void BM_TownDrawnInSoftware(benchmark::State& state) {
  const bool walk = state.range(0) != 0;
  Town town;
  if (!town.Open()) {
    state.SkipWithError("the town scene does not load");
    return;
  }
  const int width = state.range(3) != 0 ? static_cast<int>(state.range(3)) : 1280;
  const int height = width == 1280 ? 720 : 1080;
  auto platform = bench::OffscreenPlatform(state, *town.world, width, height);
  if (!platform) return;
  platform->drawer().SetDrawOnlyChanges(state.range(1) != 0);
  platform->drawer().SetOcclusion(state.range(2) != 0);
  // Warm: images scaled and texts rasterised once.
  for (int i = 0; i < 30; ++i) {
    town.Frame(walk);
    platform->Present(*town.world);
  }
  std::chrono::steady_clock::duration drawing{};
  double screens = 0, hidden = 0;
  for (auto _ : state) {
    town.Frame(walk);
    const auto start = std::chrono::steady_clock::now();
    platform->Present(*town.world);
    drawing += std::chrono::steady_clock::now() - start;
    screens += static_cast<double>(platform->drawer().pixelsDrawn()) / (static_cast<double>(width) * height);
    hidden += static_cast<double>(platform->drawer().pixelsHidden()) / (static_cast<double>(width) * height);
  }
  const double perFrame = Seconds(drawing) / static_cast<double>(state.iterations());
  state.counters["draw_ms"] = perFrame * 1000;
  state.counters["draw_fps"] = 1 / perFrame;
  // Screens' worth of output pixels drawn again a frame (1 when everything is drawn).
  state.counters["screens_drawn"] = screens / static_cast<double>(state.iterations());
  // Screens' worth of pixels that drawing would have painted and left out because an opaque image
  // drawn later hides them.
  state.counters["screens_hidden"] = hidden / static_cast<double>(state.iterations());
  platform.reset();
}
// The last two rows: a phone's 2400x1080.
BENCHMARK(BM_TownDrawnInSoftware)
    ->Args({1, 0, 0, 1280})
    ->Args({1, 1, 0, 1280})
    ->Args({1, 1, 1, 1280})
    ->Args({0, 0, 0, 1280})
    ->Args({0, 1, 0, 1280})
    ->Args({0, 1, 1, 1280})
    ->Args({1, 1, 1, 2400})
    ->Args({0, 1, 1, 2400})
    ->ArgNames({"walking", "onlyChanges", "occlusion", "width"})
    ->Unit(benchmark::kMillisecond);


// What each visible walking skeleton costs to draw: Kavel walks with 0, 10 or 40 passers-by
// walking along with him in view (children of the player, spread over the screen), drawing only
// what changed, in software at 1280x720. The cost of one is the difference over the count.
// spans:0 hands the parts' triangles to SDL_RenderGeometry, which tests every pixel of each
// triangle's bounding box (as before: +0.35 to 0.5 ms a walker); spans:1 draws them a row's run
// at a time (span_triangles.h), the same pixels. Goal: 0.15 ms a walker. Measured together on a
// loaded 15-core machine (the median of three runs of medians of 3): spans:0 1.66 / 6.02 / 15.97 ms
// at 0 / 10 / 40 walkers (+0.36 ms a walker over 40, +0.44 over 10), spans:1 1.51 / 3.05 / 6.40 ms
// (+0.12 ms a walker over 40, +0.15 over 10).
void BM_TownDrawnWithWalkers(benchmark::State& state) {
  Town town;
  if (!town.Open()) {
    state.SkipWithError("the town scene does not load");
    return;
  }
  engine::GameObject* player = town.world->Find("Player");
  if (!player) {
    state.SkipWithError("no Player in the town");
    return;
  }
  const int walkers = static_cast<int>(state.range(0));
  for (int i = 0; i < walkers; ++i) {
    engine::GameObject* o = town.world->CreateObject("BenchWalker", player);
    // Across the view (about 16 units wide) and a little up and down, nearer ones in front.
    o->transform().localPosition = {-7.5f + 15.0f * static_cast<float>(i % 20) / 19.0f, (i / 20) * 0.3f, 0};
    auto* look = o->AddComponent<engine::SkeletonAnimation>();
    look->skeleton.name = "walk_passerby" + std::to_string(1 + i % 4);
    look->animation = "walk";
    look->scale = 0.01f;
    look->sortingOrder = 19;
    look->flipX = i % 2 == 1;
  }
  town.world->Frame(kFrame, {});
  auto platform = bench::OffscreenPlatform(state, *town.world);
  if (!platform) return;
  platform->drawer().SetSpanTriangles(state.range(1) != 0);
  for (int i = 0; i < 30; ++i) {
    town.Frame(true);
    platform->Present(*town.world);
  }
  std::chrono::steady_clock::duration drawing{};
  for (auto _ : state) {
    town.Frame(true);
    const auto start = std::chrono::steady_clock::now();
    platform->Present(*town.world);
    drawing += std::chrono::steady_clock::now() - start;
  }
  state.counters["draw_ms"] = Seconds(drawing) / static_cast<double>(state.iterations()) * 1000;
  platform.reset();
}
BENCHMARK(BM_TownDrawnWithWalkers)
    ->ArgsProduct({{0, 10, 40}, {0, 1}})
    ->ArgNames({"walkers", "spans"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
