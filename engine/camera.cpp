/*
 * Converts between on-screen and world points through fractions of World::screen, scaled by the
 * view's half extents around the camera, with y flipped.
 */
#include "engine/camera.h"

#include "engine/gameobject.h"
#include "engine/world.h"

namespace engine {

float Camera::HalfHeight() const {
  if (fit == Fit::Whole) return orthographicSize * (world().screen.h / kReferenceHeight);
  return orthographicSize;
}

float Camera::HalfWidth() const {
  const Rect& s = world().screen;
  return HalfHeight() * (s.w / s.h);
}

Vec3 Camera::ScreenToWorld(Vec2 screen) const {
  Vec3 c = transform().position();
  const Rect& s = world().screen;
  float halfH = HalfHeight(), halfW = HalfWidth();
  // With s.x 0 and s.w 1600, screen x 1200 gives 0.75 * 2 - 1 = 0.5, half of halfW right of
  // centre.
  float x = c.x + ((screen.x - s.x) / s.w * 2 - 1) * halfW;
  float y = c.y + (1 - (screen.y - s.y) / s.h * 2) * halfH;
  return {x, y, 0};
}

Vec2 Camera::WorldToScreen(Vec3 point) const {
  Vec3 c = transform().position();
  const Rect& s = world().screen;
  float halfH = HalfHeight(), halfW = HalfWidth();
  return {((point.x - c.x) / halfW + 1) / 2 * s.w + s.x, (1 - (point.y - c.y) / halfH) / 2 * s.h + s.y};
}

}  // namespace engine
