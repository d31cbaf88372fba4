#pragma once
// Skeleton texts shared by the tests, and small helpers to load and compare them.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_data.h"

// A chain root -> arm -> hand, 10 units apart along x. "bend" turns root and arm by 90 degrees,
// lifts root by 5 and stretches arm to twice its length over one second.
inline const char* kChain = R"({
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 10, "length": 10},
    {"name": "hand", "parent": "arm", "x": 10}
  ],
  "slots": [
    {"name": "back", "bone": "root", "attachment": "plate"},
    {"name": "sleeve", "bone": "arm", "attachment": "cloth", "color": [1, 0.5, 1, 1]},
    {"name": "eye", "bone": "hand", "attachment": "open"}
  ],
  "attachments": {
    "back": {"plate": {"type": "rect", "width": 4, "height": 2, "color": "#ff0000"}},
    "sleeve": {"cloth": {"image": "sleeve_img", "width": 4, "height": 2, "x": 5, "pivot": [0, 0],
                         "color": [0.5, 1, 1, 0.5]}},
    "eye": {"open": {"type": "circle", "radius": 1}, "closed": {"type": "rect", "width": 2, "height": 0.2}}
  },
  "animations": {
    "bend": {
      "bones": {
        "root": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}],
                 "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 0, "y": 5}]},
        "arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}],
                "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1, "x": 2, "y": 1}]}
      }
    },
    "bendSlowly": {
      "duration": 2,
      "bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}
    },
    "wave": {
      "bones": {"arm": {"rotate": [{"time": 0, "angle": -90}, {"time": 1, "angle": -90}]}}
    },
    "blink": {
      "slots": {
        "eye": {"attachment": [{"time": 0, "name": "open"}, {"time": 0.5, "name": "closed"},
                               {"time": 0.75, "name": null}],
                "color": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 1, "color": [0, 0.5, 1, 0]}]}
      }
    }
  }
})";

// One bone with a setup rotation of 30 degrees, for curve and angle cases.
inline const char* kSpinner = R"({
  "bones": [{"name": "spin", "rotation": 30, "x": 3, "y": 4}],
  "animations": {
    "short": {"bones": {"spin": {"rotate": [{"time": 0, "angle": 170}, {"time": 1, "angle": -170}]}}},
    "shortBack": {"bones": {"spin": {"rotate": [{"time": 0, "angle": -170}, {"time": 1, "angle": 170}]}}},
    "steps": {"bones": {"spin": {
      "rotate": [{"time": 0, "angle": 0, "curve": "stepped"}, {"time": 1, "angle": 60}],
      "translate": [{"time": 0, "x": 0, "y": 0, "curve": "stepped"}, {"time": 1, "x": 10, "y": 0}]}}}
  }
})";

inline std::shared_ptr<const engine::SkeletonData> ParseOrFail(const char* text) {
  std::vector<std::string> errors;
  auto data = engine::ParseSkeletonData(text, "test.json", &errors);
  for (const auto& e : errors) ADD_FAILURE() << e;
  return data;
}

// Angles compared on the circle: 180 and -180 are the same direction.
inline ::testing::AssertionResult SameAngle(float a, float b, float tolerance = 1e-3f) {
  float d = std::remainder(a - b, 360.0f);
  if (std::fabs(d) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a << " and " << b << " differ by " << d << " degrees";
}

inline void ExpectNear(engine::Vec2 actual, engine::Vec2 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}
