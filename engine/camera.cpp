#include "engine/camera.h"

#include "engine/gameobject.h"

namespace engine {

Vec3 Camera::ScreenToWorld(Vec2 screen) const {
  Vec3 c = transform().position();
  float halfH = orthographicSize, halfW = HalfWidth();
  float x = c.x + (screen.x / kReferenceWidth * 2 - 1) * halfW;
  float y = c.y + (1 - screen.y / kReferenceHeight * 2) * halfH;
  return {x, y, 0};
}

Vec2 Camera::WorldToScreen(Vec3 world) const {
  Vec3 c = transform().position();
  float halfH = orthographicSize, halfW = HalfWidth();
  return {((world.x - c.x) / halfW + 1) / 2 * kReferenceWidth, (1 - (world.y - c.y) / halfH) / 2 * kReferenceHeight};
}

}  // namespace engine
