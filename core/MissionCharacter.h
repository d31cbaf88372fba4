#pragma once
// Walks a group of characters from this component's place to a point. Every character is put at
// the same point along the way, and the walk ends for the whole group when the first listed
// character arrives.

#include <vector>

#include "engine/animator.h"
#include "engine/component.h"
#include "engine/gameobject.h"

class MissionCharacter : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> characters;
  engine::Vec3 startPos, endPos;
  // Parallel to `characters`.
  std::vector<engine::Ref<engine::Animator>> animator;
  float speed = 1;
  float moveTime = 0, moveDuration = 0, moveFlow = 0;
  bool isMoving = false;

  void Fields(engine::FieldVisitor& v) override {
    v.Field("characters", characters);
    v.Field("animator", animator);
    v.Field("speed", speed);
    v.MethodPoint("Move", [this](engine::Vec2 p) { Move({p.x, p.y, 0}); });
  }
  void Move(engine::Vec3 _pos);
  void Update() override;
};
