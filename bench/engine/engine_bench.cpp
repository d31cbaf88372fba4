// The scheduler with many waiting routines, and one frame of a world with many objects.

#include <benchmark/benchmark.h>

#include "engine/camera.h"
#include "engine/physics.h"
#include "engine/registry.h"
#include "engine/render.h"
#include "engine/world.h"

namespace {

// A component with next to no work in its update, so the timings show mostly the engine's own
// cost. It also serves as the owner of the routines.
class Ticker : public engine::Component {
 public:
  float phase = 0;
  void Update() override { phase += static_cast<float>(world().time.deltaTime); }
};

// At 1/60 s a frame, 1e9 seconds take 60 thousand million frames, so this wait does not end during
// a run.
engine::Routine WaitLong() { co_await engine::WaitSeconds(1e9); }
engine::Routine EveryFrame() {
  for (;;) co_await engine::NextFrame();
}

void BM_SchedulerWaitingRoutines(benchmark::State& state) {
  engine::ComponentRegistry registry;
  engine::RegisterEngineComponents(registry);
  registry.Add<Ticker>("Ticker");
  engine::World world(registry, "");
  world.store.OpenInMemory();
  auto* owner = world.CreateObject("Owner")->AddComponent<Ticker>();
  bool resumeEveryFrame = state.range(1) != 0;
  // All routines belong to one component and are started before the timed loop, so starting them
  // is not measured.
  for (int i = 0; i < state.range(0); ++i) owner->StartRoutine(resumeEveryFrame ? EveryFrame() : WaitLong());
  for (auto _ : state) world.Frame(1.0 / 60, {});
  // Counts one item per routine per frame: 10000 for each iteration.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SchedulerWaitingRoutines)->Args({10000, 0})->Args({10000, 1})->ArgNames({"routines", "everyFrame"});

void BM_FrameOfObjects(benchmark::State& state) {
  engine::ComponentRegistry registry;
  engine::RegisterEngineComponents(registry);
  registry.Add<Ticker>("Ticker");
  engine::World world(registry, "");
  world.store.OpenInMemory();
  world.CreateObject("Camera")->AddComponent<engine::Camera>();
  for (int i = 0; i < state.range(0); ++i) {
    // Appended, not "O" + std::to_string(i): GCC 12's -Wrestrict misreads that form.
    std::string name = "O";
    name += std::to_string(i);
    auto* o = world.CreateObject(name);
    // Rows of 100: object 250 stands at x 50, y 2.
    o->transform().localPosition = {static_cast<float>(i % 100), static_cast<float>(i / 100), 0};
    o->AddComponent<engine::SpriteRenderer>();
    o->AddComponent<Ticker>();
    // Of 1000 objects, 250 get a moving body and 100 a collider; the 50 whose index divides by 20
    // have both.
    if (i % 4 == 0) o->AddComponent<engine::Body2D>()->velocity = {1, 0};
    if (i % 10 == 0) o->AddComponent<engine::Collider2D>();
  }
  // One untimed frame first, to keep first-frame work out of the figure.
  world.Frame(1.0 / 60, {});
  for (auto _ : state) world.Frame(1.0 / 60, {});
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameOfObjects)->Arg(1000)->ArgNames({"objects"});

}  // namespace

BENCHMARK_MAIN();
