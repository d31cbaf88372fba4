// Frames of the real shop scene during a busy shift (an order served every third of a second, the
// flight, coin pop-ups, patience bars and voices all running), beside the 16.7 ms budget of a
// 60 Hz display: the game's own work alone, and the frame drawn by the software renderer at
// 1280x720 on SDL's offscreen driver.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "app/game_components.h"
#include "bench/frame_budget.h"
#include "core/SavedState.h"
#include "engine/log.h"
#include "engine/sdl/sdl_platform.h"
#include "engine/world.h"
#include "grocery/MarketManager.h"

namespace {

struct Shop {
  engine::ComponentRegistry registry;
  std::unique_ptr<engine::World> world;
  int frames = 0;

  bool Open() {
    world = bench::OpenScene(registry, "Torvan", [](engine::Store& s) { SavedState::WriteTutorialFlag(s, "Torvan"); });
    return world && MarketManager::Instance != nullptr;
  }
  // One frame of play; every 20th serves the first box, as a quick player would.
  void Frame() {
    auto* market = MarketManager::Instance;
    if (frames++ % 20 == 0 && market && !market->wantedItems.empty())
      market->OnClickItem(market->wantedItems.front().get());
    // A shift runs out after two minutes; keep it going for as long as the bench runs.
    world->Frame(1.0 / 60, {});
  }
};

void Report(benchmark::State& state, const Shop& shop, std::chrono::steady_clock::duration spent) {
  state.counters["objects"] = static_cast<double>(shop.world->ObjectCount());
  bench::ReportBudget(state, spent);
}

void BM_ShopFrameDuringABusyShift(benchmark::State& state) {
  Shop shop;
  if (!shop.Open()) {
    state.SkipWithError("the shop scene does not load");
    return;
  }
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) shop.Frame();
  Report(state, shop, std::chrono::steady_clock::now() - start);
}
BENCHMARK(BM_ShopFrameDuringABusyShift)->Unit(benchmark::kMicrosecond);

// Headless, as `kavel --headless` runs a busy shift: seconds of play in one real second, with the
// sound mixed as a device would and with sound positions only moved on. Goal: 2000 times real
// time.
void BM_ShopHeadlessRun(benchmark::State& state) {
  Shop shop;
  if (!shop.Open()) {
    state.SkipWithError("the shop scene does not load");
    return;
  }
  shop.world->audio.mixWhenHeadless = state.range(0) != 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) shop.Frame();
  const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.counters["times_real_time"] = static_cast<double>(state.iterations()) / 60.0 / real;
}
BENCHMARK(BM_ShopHeadlessRun)->Arg(1)->Arg(0)->ArgNames({"mixed"})->Unit(benchmark::kMicrosecond);

void BM_ShopFrameDrawnInSoftware(benchmark::State& state) {
  Shop shop;
  if (!shop.Open()) {
    state.SkipWithError("the shop scene does not load");
    return;
  }
  auto platform = bench::OffscreenPlatform(state, *shop.world);
  if (!platform) return;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    shop.Frame();
    platform->Present(*shop.world);
  }
  Report(state, shop, std::chrono::steady_clock::now() - start);
  platform.reset();
}
BENCHMARK(BM_ShopFrameDrawnInSoftware)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
