// kavel: the game. Parses the command line, opens the saved store and the content, checks the
// content (app/content_check), picks the front end and runs the frame loop.

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/content_check.h"
#include "app/game_components.h"
#include "app/options.h"
#include "engine/component_catalog.h"
#include "engine/headless/headless_platform.h"
#include "engine/log.h"
#include "engine/runner.h"
#include "engine/sdl/paths.h"
#include "engine/sdl/stream_content.h"
#include "engine/world.h"
#if __has_include("engine/sdl/sdl_platform.h")
#include "engine/sdl/offscreen.h"
#include "engine/sdl/sdl_platform.h"
#define KAVEL_HAS_WINDOW 1
#endif

namespace {

#ifdef KAVEL_HAS_WINDOW
// The headless front end, with the last frame drawn offscreen for --screenshot: a headless run
// needs no display, and its picture is the same as the window's at the reference size.
class HeadlessWithScreenshot final : public engine::Platform {
 public:
  explicit HeadlessWithScreenshot(double fps) : headless_(fps) {}
  void PollEvents(std::vector<engine::InputEvent>& events) override { headless_.PollEvents(events); }
  double FrameSeconds() override { return headless_.FrameSeconds(); }
  void Present(engine::World& world) override { headless_.Present(world); }
  bool SaveScreenshot(engine::World& world, const std::filesystem::path& file) override {
    std::string error;
    auto renderer = engine::sdl::OffscreenRenderer::Create(world.assetsDir(), 1920, 1080, error);
    if (!renderer) {
      engine::Log::Errorf("cannot draw the screenshot offscreen: %s", error.c_str());
      return false;
    }
    renderer->Render(world);
    return renderer->SavePng(file);
  }

 private:
  engine::HeadlessPlatform headless_;
};
#endif

std::filesystem::path FindAssets(const Options& o) {
  if (!o.assetsDir.empty()) return o.assetsDir;
  auto base = engine::sdl::BasePath();
  for (auto candidate : {base / "assets", base / ".." / "assets", std::filesystem::path("assets")})
    if (std::filesystem::exists(candidate / "scenes" / "build.json")) return candidate;
  // A build that packs its content in one archive keeps it beside the program.
  if (std::filesystem::is_regular_file(base / "assets.zip")) return base / "assets.zip";
  return base / "assets";
}

}  // namespace

int main(int argc, char** argv) {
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
  if (o.listComponents) {
    std::fputs(engine::ComponentCatalog(registry).c_str(), stdout);
    return 0;
  }
  auto assets = FindAssets(o);
  // A name that is neither a folder nor a file here may still be a stream SDL can open: on
  // Android, the content archive inside the application package.
  std::error_code ec;
  auto content = std::filesystem::exists(assets, ec) ? engine::Content::Open(assets, &error)
                                                     : engine::sdl::OpenStreamContent(assets.string(), &error);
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

  // A check-only run makes no data folder.
  auto dataDir = o.dataDir.empty() && !o.checkContent ? engine::sdl::PrefPath() : o.dataDir;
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
  if (o.seed) world->random.Seed(*o.seed);
  world->audio.mixWhenHeadless = o.mixSound;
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

  std::unique_ptr<engine::Platform> platform;
#ifdef KAVEL_HAS_WINDOW
  if (!o.headless) {
    engine::sdl::SdlPlatform::Options window;
    window.fps = o.fps;
    window.fixedStep = o.fixedStep;
    window.dpi = static_cast<float>(o.dpi);
    if (o.windowWidth > 0) {
      window.width = o.windowWidth;
      window.height = o.windowHeight;
    }
    window.safeArea = {o.safeArea[0], o.safeArea[1], o.safeArea[2], o.safeArea[3]};
    auto sdl = engine::sdl::SdlPlatform::Create(*world, window);
    if (!sdl) return 1;
    platform = std::move(sdl);
  }
#endif
#ifdef KAVEL_HAS_WINDOW
  if (!platform && !o.screenshot.empty()) platform = std::make_unique<HeadlessWithScreenshot>(o.fps.value_or(60));
#endif
  if (!platform) platform = std::make_unique<engine::HeadlessPlatform>(o.fps.value_or(60));
  engine::InstallTerminationHandler();

  std::string first = o.scene.empty() ? (world->BuildList().empty() ? "" : world->BuildList().front()) : o.scene;
  if (!world->LoadSceneNow(first).empty()) return 2;
  int code = engine::RunLoop(*world, *platform, run);
  // The sound device reads the world's mixer until the platform closes it.
  platform.reset();
  world.reset();
  return code;
}
