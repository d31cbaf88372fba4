#pragma once
// The town camera: follows the player (or the suitcase-carrying player during suitcase quests)
// smoothly in the fixed step and keeps the visible area inside the street's range, however wide
// the screen makes the view. A street narrower than the view is shown centred.

#include "engine/camera.h"
#include "engine/component.h"
#include "engine/gameobject.h"

class Camera_Main : public engine::Component {
 public:
  engine::Ref<engine::Camera> _cam;
  float _leftLimit = -212;
  float _rightLimit = 45;
  engine::Vec3 _offset{0, 4.7f, 0};
  engine::Ref<engine::GameObject> playerToFollow;
  engine::Ref<engine::GameObject> chamedanToFollow;
  float _smoothFactor = 5;
  float _height = 0, _width = 0;  // the view's size in world units, as the screen makes it now

  void Fields(engine::FieldVisitor& v) override {
    v.Field("_cam", _cam);
    v.Field("_leftLimit", _leftLimit);
    v.Field("_rightLimit", _rightLimit);
    v.Field("_offset", _offset);
    v.Field("playerToFollow", playerToFollow);
    v.Field("chamedanToFollow", chamedanToFollow);
    v.Field("_smoothFactor", _smoothFactor);
    v.Method("FixPos", [this] { FixPos(); });
  }
  void Start() override;
  void FixedUpdate() override;

  engine::Vec3 GetLeft() const;
  engine::Vec3 GetRight() const;
  void FixPos();
  void CameraLimit(float _camLeft, float _camRight) {
    _leftLimit = _camLeft;
    _rightLimit = _camRight;
  }
  engine::Vec3 Clamp(engine::Vec3 i) const;

 private:
  engine::Vec3 AimPoint() const;
  // Takes the view's size from the camera (the screen's shape may have changed).
  void UpdateView();
};
