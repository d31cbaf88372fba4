/*
 * Each fixed step measures the view, clamps the followed object's position to the street and moves
 * part of the way there, while FixPos jumps straight to the same point. Clamp and the edge getters
 * use the stored width, so UpdateView has to run before AimPoint.
 */
#include "town/Camera_Main.h"

#include "core/TownListener.h"
#include "engine/world.h"

void Camera_Main::Start() {
  if (!_cam) _cam = GetComponent<engine::Camera>();
  UpdateView();
}

void Camera_Main::UpdateView() {
  if (auto* cam = _cam.get()) {
    _height = 2 * cam->HalfHeight();
    _width = 2 * cam->HalfWidth();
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
  if (_rightLimit - _leftLimit <= _width) {
    // A screen wider than the whole street: the street stays in the middle of it and the camera
    // does not move sideways, rather than showing past one end.
    x = (_leftLimit + _rightLimit) / 2;
  } else {
    // With limits -212 and 45 and a view 20 wide, x = 40 would show up to 50, so the camera stops
    // at 35.
    if (x + h > _rightLimit) x = _rightLimit - h;
    if (x - h < _leftLimit) x = _leftLimit + h;
  }
  return {x, i.y, transform().position().z};
}

engine::Vec3 Camera_Main::AimPoint() const {
  const TownListener* town = TownListener::Current();
  bool suitcase = town && town->SteersSuitcaseCarrier();
  const engine::GameObject* followed = suitcase ? chamedanToFollow.get() : playerToFollow.get();
  if (!followed) return transform().position();
  return Clamp(followed->transform().position() + _offset);
}

void Camera_Main::FixPos() {
  UpdateView();
  transform().SetPosition(AimPoint());
}

void Camera_Main::FixedUpdate() {
  UpdateView();
  engine::Vec3 aim = AimPoint();
  // A factor of 5 and a step of 0.02 s give t = 0.1, a tenth of the remaining way; the clamp keeps
  // a long step from overshooting.
  float t = engine::Clamp01(_smoothFactor * static_cast<float>(world().time.fixedDeltaTime));
  engine::Vec3 p = transform().position();
  transform().SetPosition({engine::Lerp(p.x, aim.x, t), engine::Lerp(p.y, aim.y, t), engine::Lerp(p.z, aim.z, t)});
}
