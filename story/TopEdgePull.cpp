#include "story/TopEdgePull.h"

#include "engine/camera.h"
#include "engine/world.h"

TopEdgePull& TopEdgePull::Of(engine::World& world) {
  auto& pull = world.Shared<TopEdgePull>();
  if (pull.frame_ != world.time.frameCount) {
    pull.frame_ = world.time.frameCount;
    pull.Update(world);
  }
  return pull;
}

bool TopEdgePull::InBand(const engine::World& world, engine::Vec2 point) {
  return point.y >= world.safeTop && point.y < kBandFraction * engine::kReferenceHeight;
}

float TopEdgePull::PullLength(const engine::World& world) {
  if (world.minTouchSize <= 0) return kPullWithoutDensity;
  return world.minTouchSize / engine::World::kMinTouchMillimetres * kPullMillimetres;
}

void TopEdgePull::Update(engine::World& world) {
  pressedAlone_ = pulled_ = tapped_ = false;
  const auto& pointers = world.input.pointers();
  if (pending()) {
    const engine::Input::Pointer* held = nullptr;
    for (const auto& p : pointers)
      if (p.id == pointer_) held = &p;
    if (!held) {
      pointer_ = -1;  // gone without a release this tracker saw: neither a pull nor a tap
    } else if (held->position.y - start_.y > PullLength(world)) {
      pulled_ = true;
      pointer_ = -1;
    } else if (held->released) {
      tapped_ = true;
      pointer_ = -1;
    }
  }
  int presses = 0;
  const engine::Input::Pointer* inBand = nullptr;
  for (const auto& p : pointers) {
    if (!p.pressed) continue;
    ++presses;
    if (!inBand && p.held && InBand(world, p.position)) inBand = &p;
  }
  // One press in the band is followed at a time; another while it is held is an ordinary press.
  if (!inBand || pending()) return;
  pointer_ = inBand->id;
  start_ = inBand->position;
  pressedAlone_ = presses == 1;
}
