// Milliseconds from process start to the first drawn frame of the game's first scene, with the
// SDL front end on SDL's offscreen video driver; then the whole of `kavel --frames 1` (start,
// one frame, quit) for comparison.
//
// The program starts itself again as a child, passing the moment it spawned it, so the figure
// includes loading the program and its libraries.
//
//   sdl_first_frame [ASSETS_DIR]     (default: the build's assets)

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_components.h"
#include "engine/log.h"
#include "engine/sdl/sdl_platform.h"
#include "engine/world.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

long long NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

double Ms(long long ns) { return static_cast<double>(ns) / 1e6; }

// Runs a program and returns when it has ended; false when it could not be started or failed.
bool Run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int Child(long long spawnedAt, const std::string& assets) {
  long long entered = NowNs();
  engine::Log::SetQuiet(true);
  engine::ComponentRegistry registry;
  RegisterGameComponents(registry);
  engine::World world(registry, assets);
  world.store.OpenInMemory();
  if (world.BuildList().empty() || !world.LoadSceneNow(world.BuildList().front()).empty()) {
    std::fprintf(stderr, "sdl_first_frame: cannot load the first scene from %s\n", assets.c_str());
    return 1;
  }
  long long loaded = NowNs();
  auto platform = engine::sdl::SdlPlatform::Create(world, std::nullopt);
  if (!platform) return 1;
  long long opened = NowNs();
  std::vector<engine::InputEvent> events;
  platform->PollEvents(events);
  world.Frame(platform->FrameSeconds(), events);
  platform->Present(world);
  long long drawn = NowNs();
  std::printf(
      "first frame %.1f ms after process start (program loaded %.1f, scene %.1f, window/fonts/sound %.1f, frame "
      "%.1f)\n",
      Ms(drawn - spawnedAt), Ms(entered - spawnedAt), Ms(loaded - entered), Ms(opened - loaded), Ms(drawn - opened));
  platform.reset();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (argc == 4 && std::string(argv[1]) == "--child") return Child(std::atoll(argv[2]), argv[3]);
  const std::string assets = argc > 1 ? argv[1] : KAVEL_BENCH_ASSETS;

  const int runs = 5;
  for (int i = 0; i < runs; ++i)
    if (!Run({argv[0], "--child", std::to_string(NowNs()), assets})) return 1;

  auto data = std::filesystem::temp_directory_path() / "kavel_first_frame_data";
  std::filesystem::create_directories(data);
  for (int i = 0; i < runs; ++i) {
    long long start = NowNs();
    if (!Run({KAVEL_PROGRAM, "--frames", "1", "--data-dir", data.string(), "--assets", assets})) {
      std::fprintf(stderr, "sdl_first_frame: %s --frames 1 failed\n", KAVEL_PROGRAM);
      return 1;
    }
    std::printf("kavel --frames 1: %.1f ms start to exit\n", Ms(NowNs() - start));
  }
  return 0;
}
