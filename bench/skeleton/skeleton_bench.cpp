// Posing and drawing 20 skeletons a frame: the town's walkers and a portrait, as the game has them.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include <memory>
#include <string>

#include "engine/camera.h"
#include "engine/log.h"
#include "engine/registry.h"
#include "engine/sdl/offscreen.h"
#include "engine/skeleton/draw_list.h"
#include "engine/skeleton/register_skeleton.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/world.h"

namespace {

// Two benchmarks over the same five walkers, each used four times to make twenty. The first times
// the animation step, the pose and the triangle lists on bare skeletons; the second times a whole
// world frame plus its rendering at 1280x720. Both set up ahead of the timed loop and step by a
// fixed 1/60 s, so how far the animation gets depends on the iteration count, not on the machine's
// speed.
const char* kWalkers[] = {"walk_kavel", "walk_atefe", "walk_esmal", "walk_javad", "walk_mirza"};

void BM_PoseTwentySkeletons(benchmark::State& state) {
  std::vector<engine::Skeleton> skeletons;
  for (int i = 0; i < 20; ++i) {
    auto data = engine::LoadSkeletonData(KAVEL_ASSETS_OUT, kWalkers[i % 5], nullptr);
    if (!data) {
      state.SkipWithError("walker skeletons are missing; build kavel_assets first");
      return;
    }
    skeletons.emplace_back(data);
    skeletons.back().SetAnimation(0, "walk", true);
  }
  engine::DrawList list;
  size_t triangles = 0;
  for (auto _ : state) {
    for (auto& s : skeletons) {
      s.Update(1.0f / 60);
      s.Apply();
      engine::BuildDrawList(s, list);
      for (const auto& item : list.items) triangles += item.indices.size() / 3;
    }
  }
  // Makes the triangle count an observed result, so the compiler cannot drop the counting as
  // unused.
  benchmark::DoNotOptimize(triangles);
}
BENCHMARK(BM_PoseTwentySkeletons)->Unit(benchmark::kMicrosecond);

void BM_DrawTwentySkeletons(benchmark::State& state) {
  engine::Log::SetQuiet(true);
  engine::ComponentRegistry registry;
  engine::RegisterEngineComponents(registry);
  engine::RegisterSkeletonComponents(registry);
  engine::World world(registry, KAVEL_ASSETS_OUT);
  world.store.OpenInMemory();
  auto* cam = world.CreateObject("Camera")->AddComponent<engine::Camera>();
  cam->transform().localPosition = {0, 2, -10};
  for (int i = 0; i < 20; ++i) {
    auto* o = world.CreateObject("Walker" + std::to_string(i));
    // A row 0.8 units apart, nearly centred on the camera's x = 0: walker 0 stands at -8, walker
    // 19 at -8 + 19 * 0.8 = 7.2.
    o->transform().localPosition = {-8.0f + static_cast<float>(i) * 0.8f, -2, 0};
    auto* s = o->AddComponent<engine::SkeletonAnimation>();
    s->skeleton.name = kWalkers[i % 5];
    s->animation = "walk";
    s->scale = 0.01f;
  }
  // One untimed frame, which keeps work done only on a first frame out of the figures.
  world.Frame(1.0 / 60, {});
  std::string error;
  auto renderer = engine::sdl::OffscreenRenderer::Create(KAVEL_ASSETS_OUT, 1280, 720, error);
  if (!renderer) {
    state.SkipWithError(error.c_str());
    return;
  }
  // spans:1 draws the parts' triangles by spans (the software front end's own), spans:0 hands them
  // to SDL_RenderGeometry.
  renderer->drawer().SetSpanTriangles(state.range(0) != 0);
  for (auto _ : state) {
    world.Frame(1.0 / 60, {});
    renderer->Render(world);
  }
}
BENCHMARK(BM_DrawTwentySkeletons)->Arg(0)->Arg(1)->ArgNames({"spans"})->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Must come before SDL's video starts; the final 0 keeps a driver already set in the
  // environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);  // no display needed
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
