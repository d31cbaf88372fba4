// How fast the game starts and how much memory it holds, in one run, beside the figures before
// images were decoded as they come on screen, music was streamed and the content check left the
// ordinary start (release build, 1280x720, SDL's offscreen driver, the town at quest 5):
//
//   kavel --frames 1, start to exit           before 158 ms; 111 ms before the exit left the
//                                             sound device to the process's end
//   town, load to first frame                 before 624 ms
//   resident memory: menu, town, shop         before (town) 145 MiB
//   town at 2400x1080; town back from the shop before 100.8 MiB; 89.8 MiB after two trips
//
// and, measured in one run on a loaded machine (medians of 5, the code before and after in turn),
// before and after wide layers kept only where they show, libcurl loaded at the first gift
// request and a scene's sounds decoded after its first frame:
//
//   town at 2400x1080                         82.6 -> 69.9 MiB (parts of wide layers -6.6 MiB,
//                                             libcurl's libraries no longer mapped -6.1 MiB)
//   town at 1280x720, first visit             46.6 -> 40.6 MiB
//   back from the shop: 1st, 3rd              57.4, 56.8 -> 50.5, 51.3 MiB
//
// Every figure comes from a fresh process (this program started again as a child), so one
// scene's caches do not count towards another's. Reported, never asserted.
//
//   startup_bench [ASSETS_DIR]     (default: the build's assets)

#include <spawn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/game_components.h"
#include "core/SavedState.h"
#include "core/SceneNames.h"
#include "engine/log.h"
#include "engine/sdl/sdl_platform.h"
#include "engine/world.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

// Runs a program; its standard output comes back in `out`. False when it failed.
bool Run(const std::vector<std::string>& args, std::string* out = nullptr) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  auto file = std::filesystem::temp_directory_path() / ("kavel_startup_" + std::to_string(getpid()) + ".txt");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const bool spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (spawned) waitpid(pid, &status, 0);
  if (out) {
    std::ifstream in(file);
    out->assign(std::istreambuf_iterator<char>(in), {});
  }
  std::filesystem::remove(file);
  return spawned && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Resident memory of this process in MiB.
double ResidentMiB() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Frames of the world as the window shows them: input, a step, a presented frame.
void PlayFrames(engine::World& world, engine::sdl::SdlPlatform& platform, int frames) {
  std::vector<engine::InputEvent> events;
  for (int i = 0; i < frames; ++i) {
    events.clear();
    platform.PollEvents(events);
    world.Frame(1.0 / 60, events);
    platform.Present(world);
  }
}

// The child: opens a hidden window (1280x720 unless `width` and `height` say otherwise) with
// sound on SDL's dummy driver, loads `scene` from the saved state the benchmarks use, and prints
// "LOAD_MS RSS_MIB": milliseconds from the load to the first presented frame, and resident
// memory after a second of frames. With `roundTrips`, the shop and the town are then visited in
// turn that many times, a second each, and it prints the town's "RSS_MIB" after each trip.
int Child(const std::string& scene, const std::string& assets, int width = 1280, int height = 720,
          int roundTrips = 0) {
  engine::Log::SetQuiet(true);
  engine::ComponentRegistry registry;
  RegisterGameComponents(registry);
  engine::World world(registry, assets);
  world.store.OpenInMemory();
  world.store.SetInt(SavedState::kCurrentQuestIndex, 5);
  world.store.SetInt(SavedState::kFirstDialogue, 1);
  world.store.SetInt(SavedState::kIsFirstTime, 1);
  SavedState::WriteTutorialFlag(world.store, SceneNames::kTorvan);
  engine::sdl::SdlPlatform::Options options;
  options.hidden = true;
  options.fps = 60;
  options.width = width;
  options.height = height;
  auto platform = engine::sdl::SdlPlatform::Create(world, options);
  if (!platform) return 1;
  const auto start = Clock::now();
  const std::string name = scene.empty() ? world.BuildList().front() : scene;
  if (!world.LoadSceneNow(name).empty()) return 1;
  std::vector<engine::InputEvent> events;
  world.Frame(1.0 / 60, events);
  platform->Present(world);
  const double loadMs = MsSince(start);
  PlayFrames(world, *platform, 60);
  std::printf("%.1f %.1f\n", loadMs, ResidentMiB());
  if (roundTrips > 0) {
    for (int trip = 0; trip < roundTrips; ++trip)
      for (const char* next : {SceneNames::kTorvan, SceneNames::kGamePlay}) {
        // As in play: the load takes effect at the end of a frame.
        if (!world.LoadScene(next)) return 1;
        PlayFrames(world, *platform, 60);
        if (next == SceneNames::kGamePlay) std::printf("%.1f\n", ResidentMiB());
      }
  }
  platform.reset();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (argc == 4 && std::string(argv[1]) == "--child") return Child(argv[2], argv[3]);
  if (argc == 7 && std::string(argv[1]) == "--child")
    return Child(argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]));
  const std::string assets = argc > 1 ? argv[1] : KAVEL_ASSETS_OUT;
  constexpr int kRuns = 5;

  // One data folder for every run, as a player's: the first start (not counted) is the one after
  // an install or an update, which checks the whole content.
  auto data = std::filesystem::temp_directory_path() / ("kavel_startup_data_" + std::to_string(getpid()));
  std::filesystem::create_directories(data);
  std::vector<double> start;
  for (int i = 0; i <= kRuns; ++i) {
    const auto at = Clock::now();
    if (!Run({KAVEL_PROGRAM, "--frames", "1", "--data-dir", data.string(), "--assets", assets})) {
      std::fprintf(stderr, "startup_bench: %s --frames 1 failed\n", KAVEL_PROGRAM);
      return 1;
    }
    if (i > 0) start.push_back(MsSince(at));
  }
  std::filesystem::remove_all(data);

  struct Row {
    const char* label;
    std::string scene;
    std::vector<double> loadMs, rss;
  };
  std::vector<Row> rows = {{"menu", "", {}, {}}, {"town", SceneNames::kGamePlay, {}, {}}, {"shop", SceneNames::kTorvan, {}, {}}};
  for (Row& row : rows)
    for (int i = 0; i < kRuns; ++i) {
      std::string out;
      if (!Run({argv[0], "--child", row.scene, assets}, &out)) {
        std::fprintf(stderr, "startup_bench: the %s scene does not open\n", row.label);
        return 1;
      }
      double ms = 0, mib = 0;
      if (std::sscanf(out.c_str(), "%lf %lf", &ms, &mib) != 2) return 1;
      row.loadMs.push_back(ms);
      row.rss.push_back(mib);
    }

  // The town at a phone's size, and on returns from the shop at 1280x720. A return puts Kavel by
  // the shop, where other images show than at home, so later returns are compared with the first
  // return: what grows from one trip to the next is what a scene change fails to give back.
  std::vector<double> phoneRss, firstRss, firstReturnRss, lastReturnRss;
  for (int i = 0; i < kRuns; ++i) {
    std::string out;
    double ms = 0, mib = 0, back = 0, back2 = 0, back3 = 0;
    if (!Run({argv[0], "--child", SceneNames::kGamePlay, assets, "2400", "1080", "0"}, &out) ||
        std::sscanf(out.c_str(), "%lf %lf", &ms, &mib) != 2) {
      std::fprintf(stderr, "startup_bench: the town does not open at 2400x1080\n");
      return 1;
    }
    phoneRss.push_back(mib);
    if (!Run({argv[0], "--child", SceneNames::kGamePlay, assets, "1280", "720", "3"}, &out) ||
        std::sscanf(out.c_str(), "%lf %lf %lf %lf %lf", &ms, &mib, &back, &back2, &back3) != 5) {
      std::fprintf(stderr, "startup_bench: the town-shop round trips fail\n");
      return 1;
    }
    firstRss.push_back(mib);
    firstReturnRss.push_back(back);
    lastReturnRss.push_back(back3);
  }

  std::printf("median of %d runs               now        before\n", kRuns);
  std::printf("kavel --frames 1, start to exit  %6.1f ms   158 ms (111 ms waiting for the sound device)\n",
              Median(start));
  std::printf("town, load to first frame        %6.1f ms   624 ms\n", Median(rows[1].loadMs));
  std::printf("resident memory, menu            %6.1f MiB\n", Median(rows[0].rss));
  std::printf("resident memory, town            %6.1f MiB  145 MiB\n", Median(rows[1].rss));
  std::printf("resident memory, shop (Torvan)   %6.1f MiB\n", Median(rows[2].rss));
  std::printf("resident memory, town, 2400x1080 %6.1f MiB  100.8 MiB; 82.6 MiB before parts of layers (goal: under 80)\n",
              Median(phoneRss));
  std::printf("town, back from the shop: 1st    %6.1f MiB  (the first visit, at home: %.1f MiB)\n",
              Median(firstReturnRss), Median(firstRss));
  std::printf("town, back from the shop: 3rd    %6.1f MiB  after 2 trips before: 89.8 MiB (goal: within 5 of the 1st)\n",
              Median(lastReturnRss));
  return 0;
}
