// The soak: the autoplay player plays the game headless for hours of game time, story after story
// (at each end the menu's new game, confirmed), on a real saved store in a scratch folder. Every
// few game minutes it samples the process's resident memory and its open file descriptors, and at
// the end prints the samples and the slope of each over game time (least squares, from the end of
// the first story on, when the caches of everything a story shows are full; a run shorter than a
// story uses its second half). Flat is the goal. Reported, never asserted.
//
//   soak_bench [--hours H] [--seed N] [--every MINUTES] [ASSETS_DIR]
//     defaults: 4 hours of game time, seed 1, a sample every 10 game minutes, the build's assets

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/game_components.h"
#include "engine/log.h"
#include "engine/world.h"

namespace {

double ResidentMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

int OpenDescriptors() {
  int count = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') ++count;
    closedir(d);
    --count;  // the listing's own
  }
  return count;
}

// The slope of y over x by least squares.
double Slope(const std::vector<double>& x, const std::vector<double>& y) {
  const double n = static_cast<double>(x.size());
  if (n < 2) return 0;
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    sx += x[i];
    sy += y[i];
    sxx += x[i] * x[i];
    sxy += x[i] * y[i];
  }
  const double d = n * sxx - sx * sx;
  return d == 0 ? 0 : (n * sxy - sx * sy) / d;
}

}  // namespace

int main(int argc, char** argv) {
  double hours = 4, everyMinutes = 10;
  uint32_t seed = 1;
  std::filesystem::path assets = KAVEL_ASSETS_OUT;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : "0"; };
    if (a == "--hours")
      hours = std::atof(next());
    else if (a == "--seed")
      seed = static_cast<uint32_t>(std::strtoul(next(), nullptr, 10));
    else if (a == "--every")
      everyMinutes = std::atof(next());
    else
      assets = a;
  }
  if (!(hours > 0) || !(everyMinutes > 0)) {
    std::fprintf(stderr, "soak_bench: --hours and --every need positive numbers\n");
    return 2;
  }
  auto data = std::filesystem::temp_directory_path() / ("kavel_soak_" + std::to_string(getpid()));
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);

  engine::Log::SetQuiet(true);
  engine::ComponentRegistry registry;
  RegisterGameComponents(registry);
  auto world = std::make_unique<engine::World>(registry, assets);
  world->store.Open(data / "kavel.db");
  world->random.Seed(seed);
  AutoPlayer player(seed);
  player.PlayAgainAtTheEnd();
  const auto& build = world->BuildList();
  if (build.empty() || !world->LoadSceneNow(build.front()).empty()) {
    std::fprintf(stderr, "soak_bench: the game's first scene does not load from %s\n", assets.string().c_str());
    return 1;
  }

  constexpr double kFrame = 1.0 / 60;
  const double end = hours * 3600, every = everyMinutes * 60;
  std::vector<double> at, rss, fds;
  std::vector<bool> warm;
  std::vector<engine::InputEvent> events;
  double t = 0, nextSample = 0;
  uint64_t frame = 0;
  const auto started = std::chrono::steady_clock::now();
  std::printf("%10s %12s %8s %8s %6s\n", "game min", "resident MiB", "open fds", "stories", "quest");
  while (t < end) {
    events.clear();
    player.EventsFor(*world, t, ++frame, events);
    world->Frame(kFrame, events);
    t += kFrame;
    if (t >= nextSample) {
      nextSample += every;
      const double m = ResidentMiB();
      const int f = OpenDescriptors();
      std::printf("%10.0f %12.1f %8d %8d %6d\n", t / 60, m, f, player.tally().stories,
                  world->store.GetInt("CurrentQuestIndex", 0));
      std::fflush(stdout);
      at.push_back(t / 3600);
      rss.push_back(m);
      fds.push_back(f);
      warm.push_back(player.tally().stories >= 1);
    }
  }
  // The samples the slopes are taken over.
  size_t from = 0;
  while (from < warm.size() && !warm[from]) ++from;
  if (from + 2 > warm.size()) from = warm.size() / 2;
  at.erase(at.begin(), at.begin() + static_cast<long>(from));
  rss.erase(rss.begin(), rss.begin() + static_cast<long>(from));
  fds.erase(fds.begin(), fds.begin() + static_cast<long>(from));
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const auto& tally = player.tally();
  std::printf("\n%.1f game hours in %.0f s (%.0f times real time): %d stories ended, %d shifts, %d orders served, "
              "%d deliveries\n",
              end / 3600, wall, end / wall, tally.stories, tally.shifts, tally.served, tally.deliveries);
  std::printf("from game minute %.0f on:\n", at.empty() ? 0 : at.front() * 60);
  std::printf("resident memory: %+.2f MiB per game hour (from %.1f to %.1f MiB)\n", Slope(at, rss),
              rss.empty() ? 0 : rss.front(), rss.empty() ? 0 : rss.back());
  std::printf("open descriptors: %+.2f per game hour (from %.0f to %.0f)\n", Slope(at, fds),
              fds.empty() ? 0 : fds.front(), fds.empty() ? 0 : fds.back());
  world->Quit();
  world.reset();
  std::error_code ignored;
  std::filesystem::remove_all(data, ignored);
  return 0;
}
