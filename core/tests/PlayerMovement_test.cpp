/*
 * Drives a player through button flags and GoPos requests and checks where he ends, which
 * animation flags are set and who is called back. Time passes only through Step, at 0.02 seconds a
 * frame, so distances follow from speed and step count. The last test hangs a camera on the same
 * player and checks its limits and blending.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "town/Camera_Main.h"
#include "core/PlayerMovement.h"
#include "core/register_core.h"
#include "engine/world.h"
#include "story/register_story.h"

namespace {

// A player on an empty street from -10 to 10, stepped at 50 frames a second (one fixed step a frame).
class Movement : public ::testing::Test {
 protected:
  Movement() {
    engine::RegisterEngineComponents(registry);
    RegisterCoreComponents(registry);
    RegisterStoryComponents(registry);
    world = std::make_unique<engine::World>(registry, "");
    world->store.OpenInMemory();
    auto* o = world->CreateObject("Player");
    o->AddComponent<engine::Body2D>();
    auto* a = o->AddComponent<engine::Animator>();
    player = o->AddComponent<PlayerMovement>();
    player->_player = o;
    player->_animator = a;
    player->_speed = 4;
    player->_runSpeed = 4;
    player->_leftPlayer = -10;
    player->_rightPlayer = 10;
    // One frame runs before any test body, so that the components have started with the fields set
    // above.
    Step();
  }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) world->Frame(0.02, {});
  }
  float X() { return player->transform().position().x; }
  bool Flag(const char* name) { return player->_animator->GetBool(name); }

  engine::ComponentRegistry registry;
  std::unique_ptr<engine::World> world;
  PlayerMovement* player = nullptr;
};

}  // namespace

TEST_F(Movement, ButtonsWalkRunAndStopAtTheLimits) {
  player->_moveRight = true;
  Step(10);
  // Ten steps of 0.02 s at speed 4 cover 0.8; one step of 0.08 is taken off for a late start, and
  // the tolerance covers both results.
  EXPECT_NEAR(X(), 4 * 0.2f - 0.08f, 0.1f);
  EXPECT_TRUE(Flag("walk"));
  EXPECT_FLOAT_EQ(player->transform().rotationY(), 0);
  player->_moveRight = false;
  player->_moveLeft = true;
  Step(2);
  EXPECT_FLOAT_EQ(player->transform().rotationY(), 180) << "walking left turns the player";
  player->_moveLeft = false;
  player->_moveRight = true;
  player->isRunning = true;
  // One step of 0.08 from here would reach 10.03, past the limit of 10.
  player->transform().SetPosition({9.95f, 0, 0});
  Step(5);
  EXPECT_LE(X(), 10.0f);
  EXPECT_FALSE(Flag("walk"));
  EXPECT_FALSE(Flag("run")) << "at the limit the player stands";
}

TEST_F(Movement, AnAutoMoveArrivesWithinItsToleranceAndCallsBackOnce) {
  struct Case {
    float start, target;
    int calls;
  } cases[] = {
      {0, 30, 1},     // beyond the right limit: ends at the limit
      {0, -6, 1},     // to the left
      {0, 1.0f, 1},   // within the arrival distance: already there
      {0, 3.2f, 1},   // the gap ends inside the 0.2 tolerance
  };
  for (const auto& c : cases) {
    player->transform().SetPosition({c.start, 0, 0});
    // The cases share one player, so speed left from the previous case is cleared along with his
    // position.
    player->_rb->velocity = {};
    int calls = 0;
    player->GoPos({c.target, 0, 0}, [&] { ++calls; });
    // Eight seconds at speed 4 are enough for 32 units, well over the 10 that the longest case can
    // walk.
    Step(400);
    EXPECT_EQ(calls, c.calls) << c.target;
    float expected = std::clamp(c.target, player->_leftPlayer, player->_rightPlayer);
    // The position is checked just for the longer walks: a target at 1.0 calls back without the
    // player having to reach it, while 3.2 is far enough to count.
    if (std::abs(c.target - c.start) >= 2.5f) {
      EXPECT_NEAR(X(), expected, 0.4f) << c.target;
    }
    EXPECT_FALSE(player->IsAutoMoving());
  }
}

TEST_F(Movement, ARequestDuringAnAutoMoveRunsAfterItAndCancelDropsBoth) {
  std::vector<int> order;
  player->GoPos({8, 0, 0}, [&] { order.push_back(1); });
  Step(5);
  player->GoPos({-8, 0, 0}, [&] { order.push_back(2); });
  // The way to 8 and back to -8 is 24 units, six seconds at speed 4; 600 steps give twelve.
  Step(600);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_NEAR(X(), -8, 0.4f);

  order.clear();
  player->GoPos({8, 0, 0}, [&] { order.push_back(3); });
  player->GoPos({0, 0, 0}, [&] { order.push_back(4); });
  // Ten steps cover at most about 0.8 of the 16 units to the first target, so both requests are
  // still open at the cancel.
  Step(10);
  player->Cancel();
  float stoppedAt = X();
  // Two more seconds would carry a player who still walked about 8 units on.
  Step(100);
  EXPECT_TRUE(order.empty()) << "a cancelled walk calls nobody back";
  EXPECT_NEAR(X(), stoppedAt, 0.2f);
}

TEST_F(Movement, TheCameraFollowsInsideItsLimitsAndKeepsItsDepth) {
  auto* camObject = world->CreateObject("Camera");
  camObject->transform().localPosition = {0, 1, -10};
  auto* cam = camObject->AddComponent<engine::Camera>();
  auto* follow = camObject->AddComponent<Camera_Main>();
  follow->_cam = cam;
  follow->_leftLimit = -20;
  follow->_rightLimit = 20;
  follow->_offset = {0, 1, 0};
  follow->playerToFollow = player->gameObject();
  follow->_smoothFactor = 100;  // a blend of 1 or more reaches the aim in one step
  Step();
  player->transform().SetPosition({19, 0, 0});
  Step();
  // Centred on 19, the view would reach past 20, so the camera stops with its right edge at the
  // limit.
  EXPECT_NEAR(follow->GetRight().x, 20, 1e-3);
  EXPECT_FLOAT_EQ(camObject->transform().position().z, -10);
  player->transform().SetPosition({0, 0, 0});
  follow->_smoothFactor = 5;  // a tenth of the way each step
  Step();
  // A factor of 5 times 0.02 s is a tenth: from 20 less half the width toward 0, nine tenths of
  // the distance remain.
  EXPECT_NEAR(camObject->transform().position().x, (20 - follow->_width / 2) * 0.9f, 1e-3);
  // FixPos goes to the aim at once, without the blend.
  follow->FixPos();
  EXPECT_NEAR(camObject->transform().position().x, 0, 1e-4);
  EXPECT_FLOAT_EQ(camObject->transform().position().z, -10);
}
