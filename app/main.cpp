// kavel: the game. Parses the command line, opens the saved store and the content, checks the
// content (app/content_check), picks the front end and runs the frame loop.

#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>

#include "app/autoplay.h"
#include "app/content_check.h"
#include "app/game_components.h"
#include "app/options.h"
#include "engine/component_catalog.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/runner.h"
#include "engine/world.h"
#include "gifts/Gifts.h"

namespace {

std::filesystem::path FindAssets(const Options& o) {
  if (!o.assetsDir.empty()) return o.assetsDir;
  auto base = engine::ProgramFolder();
  for (auto candidate : {base / "assets", base / ".." / "assets", std::filesystem::path("assets")})
    if (std::filesystem::exists(candidate / "scenes" / "build.json")) return candidate;
  // A build that packs its content in one archive keeps it beside the program.
  if (std::filesystem::is_regular_file(base / "assets.zip")) return base / "assets.zip";
  return base / "assets";
}

}  // namespace

int main(int argc, char** argv) {
  // Before anything slow: a stop asked for during the start still commits and quits.
  engine::InstallTerminationHandler();
  std::string error;
  auto parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!parsed) {
    std::fprintf(stderr, "kavel: %s\n\n%s", error.c_str(), UsageText());
    return 2;
  }
  const Options& o = *parsed;
  if (o.help) {
    std::fputs(UsageText(), stdout);
    return 0;
  }

  engine::ComponentRegistry registry;
  RegisterGameComponents(registry);
  auto assets = FindAssets(o);
  // A name that is neither a folder nor a file here may still be a stream SDL can open: on
  // Android, the content archive inside the application package.
  std::error_code ec;
  auto content = std::filesystem::exists(assets, ec) ? engine::Content::Open(assets, &error)
                                                     : engine::OpenNamedContent(assets.string(), &error);
  if (!content && !std::filesystem::exists(assets, ec)) content = engine::Content::Open(assets, &error);
  if (!content) {
    std::fprintf(stderr, "kavel: %s\n", error.c_str());
    return 2;
  }
  if (!content->Exists("scenes/build.json")) {
    std::fprintf(stderr, "kavel: no game content at %s (expected %s)\n", assets.string().c_str(),
                 content->Where("scenes/build.json").c_str());
    return 2;
  }
  auto world = std::make_unique<engine::World>(registry, content);
  if (o.listComponents) {
    auto usage = engine::ReadSceneUsage(*content, world->BuildList(), world->CheckedOnlyList());
    std::fputs(engine::ComponentCatalog(registry, usage).c_str(), stdout);
    return 0;
  }
  if (!o.caBundle.empty()) {
    // Checked here, not at the first gift code: a missing bundle would fail every HTTPS request.
    if (!std::ifstream(o.caBundle)) {
      std::fprintf(stderr, "kavel: --ca-bundle: cannot read %s\n", o.caBundle.string().c_str());
      return 2;
    }
    world->http.settings.caBundle = o.caBundle.string();
  }

  // A check-only run makes no data folder.
  auto dataDir = o.dataDir.empty() && !o.checkContent ? engine::DataFolder() : o.dataDir;
  // Content is checked before anything runs; the game does not start on broken content.
  if (auto code = CheckContentAtStart(*world, o.checkContent, dataDir)) return *code;

  engine::RunOptions run;
  run.frames = o.frames;
  run.seconds = o.seconds;
  run.screenshot = o.screenshot;
  run.dump = o.dump;
  if (!o.script.empty()) {
    std::ifstream in(o.script);
    if (!in) {
      std::fprintf(stderr, "kavel: cannot read the script %s\n", o.script.string().c_str());
      return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto steps = engine::ParseScript(text.str(), o.script.string(), error);
    if (!steps) {
      std::fprintf(stderr, "kavel: %s\n", error.c_str());
      return 2;
    }
    run.script = std::move(*steps);
  }
  // Without --seed every launch plays a different game; the seed is logged so that any run can be
  // played again exactly with --seed.
  const uint32_t seed = o.seed ? *o.seed : std::random_device{}();
  world->random.Seed(seed);
  engine::Log::Infof("seed %u", seed);
  // The autoplay player's choices and pace follow the same seed, so a seeded run repeats exactly.
  std::unique_ptr<AutoPlayer> autoplayer;
  if (o.autoplay) {
    autoplayer = std::make_unique<AutoPlayer>(seed, o.autoplayLedger);
    run.player = autoplayer.get();
  }
  world->audio.mixWhenHeadless = o.mixSound;
  Pellor::FetchGifts::ServiceOverride = o.giftService;
  if (!o.clock.empty()) {
    auto start = engine::ParseTimeText(o.clock);
    if (!start) {
      std::fprintf(stderr, "kavel: --clock: \"%s\" is not a moment of the form YYYY-MM-DD HH:MM:SS\n", o.clock.c_str());
      return 2;
    }
    world->clock.SetStart(*start);
  }

  if (dataDir.empty()) {
    engine::Log::Error("no data folder for saved games; progress will not be kept");
    world->store.OpenInMemory();
  } else {
    world->store.Open(dataDir / "kavel.db");
    // A second copy on the same save would lose every coin and quest it played: it does not start.
    if (world->store.HeldElsewhere()) {
      std::fprintf(stderr, "kavel: the game is already running on the save in %s; close that copy first\n",
                   dataDir.string().c_str());
      return 1;
    }
  }

  engine::PlatformOptions front;
  front.headless = o.headless;
  front.screenshot = !o.screenshot.empty();
  front.fps = o.fps;
  front.fixedStep = o.fixedStep;
  front.dpi = o.dpi;
  front.width = o.windowWidth;
  front.height = o.windowHeight;
  for (int i = 0; i < 4; ++i) front.safeArea[i] = o.safeArea[i];
  auto platform = engine::MakePlatform(*world, front);
  if (!platform) return 1;

  std::string first = o.scene.empty() ? (world->BuildList().empty() ? "" : world->BuildList().front()) : o.scene;
  if (!world->LoadSceneNow(first).empty()) return 2;
  int code = engine::RunLoop(*world, *platform, run);
  // The sound device reads the world's mixer until the platform closes it (or, as the program
  // ends here, stops it and leaves the device to the end of the process).
  platform->PrepareForExit();
  platform.reset();
  world.reset();
  return code;
}
