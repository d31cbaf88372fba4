#pragma once
// What the game benchmarks share: a frame's share of a 60 Hz display's 16.7 ms, as a plain
// fraction, and a hidden software window on SDL's offscreen driver to draw real scenes into.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include <functional>
#include <string>

#include "app/game_components.h"
#include "engine/log.h"
#include "engine/sdl/sdl_platform.h"
#include "engine/world.h"

namespace bench {

inline constexpr double kFrameBudget = 1.0 / 60;

// The game's world with an in-memory store, its content from the build, and `scene` loaded and
// run for one frame; `prepare` writes the saved state the scene starts from. Null when the scene
// does not load.
inline std::unique_ptr<engine::World> OpenScene(engine::ComponentRegistry& registry, const std::string& scene,
                                                const std::function<void(engine::Store&)>& prepare) {
  engine::Log::SetQuiet(true);
  RegisterGameComponents(registry);
  auto world = std::make_unique<engine::World>(registry, KAVEL_ASSETS_OUT);
  world->store.OpenInMemory();
  prepare(world->store);
  if (!world->LoadSceneNow(scene).empty()) return nullptr;
  world->Frame(kFrameBudget, {});
  return world;
}

// Reports `spent` over the benchmark's iterations as "budget_fraction".
inline void ReportBudget(benchmark::State& state, std::chrono::steady_clock::duration spent) {
  const double perFrame = std::chrono::duration<double>(spent).count() / static_cast<double>(state.iterations());
  state.counters["budget_fraction"] = perFrame / kFrameBudget;
}

// A hidden window (1280x720 unless told) drawing `world` in software, without sound; null (and the
// benchmark skipped with a reason) when SDL cannot open one.
inline std::unique_ptr<engine::sdl::SdlPlatform> OffscreenPlatform(benchmark::State& state, engine::World& world,
                                                                   int width = 1280, int height = 720) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  engine::sdl::SdlPlatform::Options options;
  options.hidden = true;
  options.sound = false;
  options.fps = 1000;
  options.width = width;
  options.height = height;
  auto platform = engine::sdl::SdlPlatform::Create(world, options);
  if (!platform) state.SkipWithError("no SDL window");
  return platform;
}

}  // namespace bench
