#pragma once
// Draws every frame of a world twice in software: once drawing only what changed since the last
// frame, once drawing everything, and tells how many pixels differ.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/sdl/offscreen.h"
#include "engine/world.h"

class DrawnBothWays {
 public:
  // 640x360 keeps the frames small; at 16:9 the reference layer is the whole frame.
  explicit DrawnBothWays(const std::filesystem::path& assetsDir, int width = 640, int height = 360) {
    std::string error;
    changes_ = engine::sdl::OffscreenRenderer::Create(assetsDir, width, height, error);
    everything_ = engine::sdl::OffscreenRenderer::Create(assetsDir, width, height, error);
    EXPECT_TRUE(changes_ && everything_) << error;
    if (everything_) everything_->drawer().SetDrawOnlyChanges(false);
  }
  bool ok() const { return changes_ && everything_; }

  // Draws the world as it is both ways; the number of pixels that differ.
  int Differences(engine::World& world) {
    const SDL_Surface& a = changes_->Render(world);
    const SDL_Surface& b = everything_->Render(world);
    if (a.w != b.w || a.h != b.h) return a.w * a.h;
    int differ = 0;
    for (int y = 0; y < a.h; ++y) {
      const auto* ra = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a.pixels) + y * a.pitch);
      const auto* rb = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b.pixels) + y * b.pitch);
      if (std::memcmp(ra, rb, static_cast<size_t>(a.w) * 4) == 0) continue;
      for (int x = 0; x < a.w; ++x) differ += ra[x] != rb[x] ? 1 : 0;
    }
    ++frames_;
    if (changes_->drawer().pixelsDrawn() < static_cast<int64_t>(a.w) * a.h) ++partial_;
    return differ;
  }
  // Frames compared, and of them those where drawing only what changed drew less than all.
  int frames() const { return frames_; }
  int partialFrames() const { return partial_; }

 private:
  std::unique_ptr<engine::sdl::OffscreenRenderer> changes_, everything_;
  int frames_ = 0, partial_ = 0;
};
