#pragma once
// A pull down from the top edge of the screen, as a phone's notification shade is pulled: a press
// (a finger or the mouse) that begins in the band along the top of the screen and moves down by
// more than about 10 mm. The town opens the dialogue history with it. During a dialogue a press
// in the band does not read the dialogue on at once but at its release, and only if it was not
// pulled: so a pull leaves the line it began on showing under the history.
//
// The band runs from the safe area's top (below a cutout or status bar) to 12% of the picture's
// height; presses below it behave as they always have.

#include <cstdint>

#include "engine/math.h"

namespace engine {
class World;
}

class TopEdgePull {
 public:
  static constexpr float kBandFraction = 0.12f;
  static constexpr float kPullMillimetres = 10;
  // The pull's length where the screen's density is unknown (a desktop window, headless runs):
  // 10 mm on a phone whose picture is about 70 mm tall.
  static constexpr float kPullWithoutDensity = 150;

  // The world's tracker, brought up to date with this frame's input by whichever asks first.
  // Ask before the frame's press is consumed (the dialogue consumes it).
  static TopEdgePull& Of(engine::World& world);

  static bool InBand(const engine::World& world, engine::Vec2 point);
  // How far down a press must move to be a pull, in reference pixels.
  static float PullLength(const engine::World& world);

  // A press that began in the band is held and has not been pulled far enough yet.
  bool pending() const { return pointer_ >= 0; }
  // This frame: a press began in the band, and it was the frame's only press.
  bool pressedAlone() const { return pressedAlone_; }
  // This frame: the pending press moved down far enough (the history opens), or was let go
  // without that (a tap).
  bool pulled() const { return pulled_; }
  bool tapped() const { return tapped_; }

 private:
  void Update(engine::World& world);
  uint64_t frame_ = 0;
  int pointer_ = -1;  // the pending press's pointer, or -1
  engine::Vec2 start_;
  bool pressedAlone_ = false, pulled_ = false, tapped_ = false;
};
