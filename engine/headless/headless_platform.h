#pragma once
// The test front end: no window, no sound device, a fixed frame time. Input comes from the
// script the runner feeds in.

#include "engine/platform.h"

namespace engine {

class HeadlessPlatform final : public Platform {
 public:
  explicit HeadlessPlatform(double fps = 60) : step_(fps > 0 ? 1.0 / fps : 1.0 / 60) {}
  void PollEvents(std::vector<InputEvent>&) override {}
  double FrameSeconds() override { return step_; }
  void Present(World&) override {}
  // Draws nothing, so it has no picture to save (the game's headless runs draw offscreen).
  bool SaveScreenshot(World&, const std::filesystem::path&) override { return false; }

 private:
  double step_;
};

}  // namespace engine
