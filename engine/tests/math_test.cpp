// Stepping a value or a point toward a target.

#include <gtest/gtest.h>

#include "engine/math.h"

using engine::MoveTowards;
using engine::Vec2;
using engine::Vec3;

// Checks MoveTowards on plain numbers through a table and on 2D and 3D points through single
// calls. The rules are the same for both: a step covers at most the remaining distance, a step
// that reaches the target returns the target, and a negative step moves away. When current and
// target coincide there is no direction, so the value stays put whatever the step.
TEST(MoveTowards, ANumberStepsByAtMostTheStepAndLandsOnItsTarget) {
  struct Case {
    float current, target, step, expected;
    const char* what;
  };
  const Case cases[] = {
      {0, 10, 3, 3, "a short step upward"},
      {10, 0, 3, 7, "a short step downward"},
      {0, 2, 3, 2, "a step longer than the distance stops on the target"},
      {5, 2, 100, 2, "from above, no overshoot either"},
      {4, 7, 3, 7, "a step exactly as long as the distance"},
      {6, 6, 1, 6, "on the target already"},
      {6, 6, -1, 6, "on the target, a negative step has no direction"},
      {6, 6, 0, 6, "on the target with no step"},
      {1, 5, 0, 1, "no step is no movement"},
      {1, 5, -2, -1, "a negative step moves away from a target above"},
      {5, 1, -2, 7, "and from a target below"},
      {-3.5f, -1, 1, -2.5f, "negative positions"},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(MoveTowards(c.current, c.target, c.step), c.expected) << c.what;
}

TEST(MoveTowards, APointStepsAlongTheLineAndLandsExactlyOnItsTarget) {
  // 3-4-5 triangles keep the expected points exact.
  EXPECT_EQ(MoveTowards(Vec2{0, 0}, Vec2{3, 4}, 2.5f), (Vec2{1.5f, 2}));
  // The offset is (0, 3, 4), whose length is exactly 5, so this sits on the boundary between
  // stepping and landing.
  EXPECT_EQ(MoveTowards(Vec3{1, 1, 1}, Vec3{1, 4, 5}, 5), (Vec3{1, 4, 5})) << "a step as long as the distance";
  EXPECT_EQ(MoveTowards(Vec3{0, 0, 0}, Vec3{0.1f, 0.2f, 0.3f}, 10), (Vec3{0.1f, 0.2f, 0.3f}))
      << "overshooting steps land on the target itself, not a rounding away from it";
  // With no distance there is nothing to divide by when finding a direction, so this case must not
  // reach such a division.
  EXPECT_EQ(MoveTowards(Vec3{2, 2, 2}, Vec3{2, 2, 2}, 1), (Vec3{2, 2, 2})) << "zero distance";
  EXPECT_EQ(MoveTowards(Vec3{2, 2, 2}, Vec3{2, 2, 2}, -1), (Vec3{2, 2, 2})) << "zero distance, negative step";
  EXPECT_EQ(MoveTowards(Vec2{3, 4}, Vec2{0, 0}, 0), (Vec2{3, 4})) << "no step";
  // Minus the full distance of 5 scales the offset (3, 4) by -1.
  EXPECT_EQ(MoveTowards(Vec2{0, 0}, Vec2{3, 4}, -5), (Vec2{-3, -4})) << "a negative step moves away";
}
