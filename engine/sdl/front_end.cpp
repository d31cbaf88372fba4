// The SDL2 front end behind engine/platform.h: a window unless the run is headless, and a
// headless run that wants a screenshot draws its last frame offscreen.

#include "engine/headless/headless_platform.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/sdl/offscreen.h"
#include "engine/sdl/paths.h"
#include "engine/sdl/sdl_platform.h"
#include "engine/sdl/stream_content.h"
#include "engine/world.h"

namespace engine {
namespace {

// The headless front end, with the last frame drawn offscreen for --screenshot: a headless run
// needs no display, and its picture is the same as the window's at the reference size.
class HeadlessWithScreenshot final : public Platform {
 public:
  explicit HeadlessWithScreenshot(double fps) : headless_(fps) {}
  void PollEvents(std::vector<InputEvent>& events) override { headless_.PollEvents(events); }
  double FrameSeconds() override { return headless_.FrameSeconds(); }
  void Present(World& world) override { headless_.Present(world); }
  bool SaveScreenshot(World& world, const std::filesystem::path& file) override {
    std::string error;
    auto renderer = sdl::OffscreenRenderer::Create(world.assetsDir(), 1920, 1080, error);
    if (!renderer) {
      Log::Errorf("cannot draw the screenshot offscreen: %s", error.c_str());
      return false;
    }
    renderer->Render(world);
    return renderer->SavePng(file);
  }

 private:
  HeadlessPlatform headless_;
};

}  // namespace

std::unique_ptr<Platform> MakePlatform(World& world, const PlatformOptions& options) {
  if (!options.headless) {
    sdl::SdlPlatform::Options window;
    window.fps = options.fps;
    window.fixedStep = options.fixedStep;
    window.dpi = static_cast<float>(options.dpi);
    if (options.width > 0) {
      window.width = options.width;
      window.height = options.height;
    }
    window.safeArea = {options.safeArea[0], options.safeArea[1], options.safeArea[2], options.safeArea[3]};
    return sdl::SdlPlatform::Create(world, window);
  }
  double fps = options.fps.value_or(60);
  if (options.screenshot) return std::make_unique<HeadlessWithScreenshot>(fps);
  return std::make_unique<HeadlessPlatform>(fps);
}

std::filesystem::path ProgramFolder() { return sdl::BasePath(); }
std::filesystem::path DataFolder() { return sdl::PrefPath(); }
std::shared_ptr<const Content> OpenNamedContent(const std::string& name, std::string* error) {
  return sdl::OpenStreamContent(name, error);
}

}  // namespace engine
