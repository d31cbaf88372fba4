#pragma once
// The input a player gives, frame by frame, to the world a test fixture holds: frames of 1/60 s,
// taps on objects and screen points, presses and releases of on-screen controls, and keys.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/runner.h"
#include "engine/world.h"

class ScenePlayer : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60;

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world->Frame(kFrame, {});
  }
  void StepSeconds(double seconds) { Step(static_cast<int>(seconds / kFrame + 0.5)); }
  void Send(engine::InputEvent e) { world->Frame(kFrame, {e}); }
  engine::Vec2 PointOf(const std::string& path) {
    auto p = engine::ScreenPointOf(*world, path);
    EXPECT_TRUE(p) << "no object at " << path;
    return p.value_or(engine::Vec2{});
  }
  // A tap: down this frame, up the next.
  void Tap(engine::Vec2 p) {
    Send({engine::InputEvent::Type::PointerDown, p, {}});
    Send({engine::InputEvent::Type::PointerUp, p, {}});
  }
  void Tap(const std::string& path) { Tap(PointOf(path)); }
  void Press(const std::string& path) { Send({engine::InputEvent::Type::PointerDown, PointOf(path), {}}); }
  void Release(const std::string& path) { Send({engine::InputEvent::Type::PointerUp, PointOf(path), {}}); }
  // A key pressed this frame and let go the next.
  void Key(const std::string& key) {
    Send({engine::InputEvent::Type::KeyDown, {}, key});
    Send({engine::InputEvent::Type::KeyUp, {}, key});
  }

  std::unique_ptr<engine::World> world;
};
