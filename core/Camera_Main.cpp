/*
 * Keeps the camera on the player or, while the active player is the suitcase one, on a second
 * target, within the level's left and right limits. AimPoint works out the place; FixPos jumps
 * there and FixedUpdate eases towards it.
 */
#include "core/Camera_Main.h"

#include "core/GameManager.h"
#include "engine/world.h"

void Camera_Main::Start() {
  if (!_cam) _cam = GetComponent<engine::Camera>();
  if (auto* cam = _cam.get()) {
    _height = 2 * cam->orthographicSize;
    _width = _height * cam->aspect;
  }
}

engine::Vec3 Camera_Main::GetLeft() const {
  engine::Vec3 p = transform().position();
  return {p.x - _width / 2, p.y, p.z};
}

engine::Vec3 Camera_Main::GetRight() const {
  engine::Vec3 p = transform().position();
  return {p.x + _width / 2, p.y, p.z};
}

engine::Vec3 Camera_Main::Clamp(engine::Vec3 i) const {
  float h = _width / 2;
  float x = i.x;
  // With a right limit of 20 and a view 16 wide, an x of 15 becomes 12, so the view's edge stops
  // at 20.
  if (x + h > _rightLimit) x = _rightLimit - h;
  // The left limit wins when the range is narrower than the view.
  if (x - h < _leftLimit) x = _leftLimit + h;
  return {x, i.y, transform().position().z};
}

engine::Vec3 Camera_Main::AimPoint() const {
  auto* gm = GameManager::Instance;
  bool suitcase = gm && gm->IsSuitcasePlayer(GameManager::ActivePlayer());
  const engine::GameObject* followed = suitcase ? chamedanToFollow.get() : playerToFollow.get();
  if (!followed) return transform().position();
  return Clamp(followed->transform().position() + _offset);
}

void Camera_Main::FixPos() { transform().SetPosition(AimPoint()); }

void Camera_Main::FixedUpdate() {
  engine::Vec3 aim = AimPoint();
  // Each step covers the fraction t of what remains; the clamp to 1 stops a large factor from
  // overshooting.
  float t = engine::Clamp01(_smoothFactor * static_cast<float>(world().time.fixedDeltaTime));
  engine::Vec3 p = transform().position();
  transform().SetPosition({engine::Lerp(p.x, aim.x, t), engine::Lerp(p.y, aim.y, t), engine::Lerp(p.z, aim.z, t)});
}
