/*
 * Gives each test a fresh world with the engine components and three probe types registered at
 * start orders -10, 0 and 10. The store is kept in memory, and the probes write to the fixture's
 * log for as long as the world lives.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/registry.h"
#include "engine/world.h"
#include "probe.h"

// A world over the test content in engine/tests/assets, stepped at 60 frames a second.
class WorldTest : public ::testing::Test {
 protected:
  WorldTest() {
    engine::RegisterEngineComponents(registry);
    registry.Add<Probe>("Probe", 0);
    registry.Add<EarlyProbe>("EarlyProbe", -10);
    registry.Add<LateProbe>("LateProbe", 10);
    Probe::log = &log;
    world = std::make_unique<engine::World>(registry, KAVEL_TEST_ASSETS);
    world->store.OpenInMemory();
  }
  ~WorldTest() override {
    // The world goes first because destroying it calls OnDestroy on its probes, which still write
    // to the log.
    world.reset();
    Probe::log = nullptr;
  }
  void Step(int frames = 1, double dt = 1.0 / 60, std::vector<engine::InputEvent> events = {}) {
    // Events go to the first frame only; a press handed to each frame would count as several
    // presses.
    for (int i = 0; i < frames; ++i) world->Frame(dt, i == 0 ? events : std::vector<engine::InputEvent>{});
  }

  ProbeLog log;
  engine::ComponentRegistry registry;
  std::unique_ptr<engine::World> world;
};
