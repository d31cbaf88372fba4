/*
 * Tests whether a world point lies in a collider, edges included, by placing the shape at its
 * scaled offset from the object and comparing distances in world units.
 */
#include "engine/physics.h"

#include <cmath>

#include "engine/gameobject.h"

namespace engine {

bool Collider2D::OverlapPoint(Vec2 p) const {
  Vec3 s = transform().lossyScale();
  Vec3 c = transform().position();
  // Facing left mirrors the offset, as it mirrors the sprite.
  float dir = transform().right().x < 0 ? -1.0f : 1.0f;
  float cx = c.x + offset.x * std::fabs(s.x) * dir, cy = c.y + offset.y * std::fabs(s.y);
  if (shape == Shape::Circle) {
    // The larger axis scales the radius: 0.5 at scale (2, -3) gives 1.5.
    float r = radius * std::max(std::fabs(s.x), std::fabs(s.y));
    float dx = p.x - cx, dy = p.y - cy;
    return dx * dx + dy * dy <= r * r;
  }
  float hw = size.x * std::fabs(s.x) / 2, hh = size.y * std::fabs(s.y) / 2;
  return std::fabs(p.x - cx) <= hw && std::fabs(p.y - cy) <= hh;
}

}  // namespace engine
