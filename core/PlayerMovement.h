#pragma once
// The player's walking and running along the street. Movement is physical: every fixed step sets
// the body's horizontal velocity from the held buttons, or from an auto-move towards a target.
// Facing turns the display transform `_player` about the vertical axis (0 right, 180 left).

#include <functional>
#include <optional>

#include "engine/animator.h"
#include "engine/component.h"
#include "engine/gameobject.h"
#include "engine/physics.h"

class PlayerMovement : public engine::Component {
 public:
  bool isRunning = false;
  bool isMoving = false;
  engine::Ref<engine::Body2D> _rb;
  engine::Ref<engine::GameObject> _player;
  engine::Ref<engine::Animator> _animator;
  float _speed = 4;
  float _runSpeed = 4;
  float _leftPlayer = -210;
  float _rightPlayer = 44;
  engine::Vec3 targetPos;
  bool isAutoMove = false;
  float x = 0;
  bool _moveLeft = false;
  bool _moveRight = false;
  std::function<void()> goPos_End;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void FixedUpdate() override;

  bool IsAutoMoving() const { return isAutoMove; }
  // Walks the player to `_pos` (x kept inside the limits) and calls `onEnd` on arrival. A player
  // already within the arrival distance is there: `onEnd` runs at once. A request during an
  // auto-move waits for that one to arrive and then goes on to its own target.
  void GoPos(engine::Vec3 _pos, std::function<void()> onEnd);
  // Ends any auto-move and both button flags; a pending callback is dropped, not called.
  void Cancel();

  engine::Transform* playerTransform() const { return _player ? &_player->transform() : nullptr; }

  // One frame of a walk that a place leads (a WalkToPlace: the quest point, the apprentice's
  // place, the delivery points, the promotion boards, the shop): turns the player toward `targetX`, moves its x
  // there by at most the walking speed times the frame time (never past it), keeps y, puts z at
  // 0 and sets the walk flag. Returns true when the player faces right (its target is to the right).
  bool StepToward(float targetX);
  // The end of such a walk: the walk animation stops.
  void StandStill() { SetFlag(WalkFlag(), false); }

 protected:
  virtual const char* WalkFlag() const { return "walk"; }
  virtual const char* RunFlag() const { return "run"; }
  virtual float ArrivalDistance() const { return 2.5f; }
  void SetFlag(const char* name, bool value) {
    if (auto* a = _animator.get()) a->SetBool(name, value);
  }
  void Face(float degrees) {
    if (auto* t = playerTransform()) t->SetRotationY(degrees);
  }

 private:
  void ButtonStep();
  void AutoMoveStep();
  struct Request {
    engine::Vec3 pos;
    std::function<void()> onEnd;
  };
  std::optional<Request> queued_;
};

// The player carrying the suitcase: the same movement with its own animation flags, arrival
// distance and double-tap buttons.
class PlayerMovement_Chamedan : public PlayerMovement {
 public:
  int tapCounter = 0;
  float resetTimer = 0.5f;

  void Fields(engine::FieldVisitor& v) override;
  void MoveLeft();
  void MoveRight();
  void StopMovingLeft();
  void StopMovingRight();
  void ResetAllChamedan();
  void TriggerReset();

 protected:
  const char* WalkFlag() const override { return "walk_ch"; }
  const char* RunFlag() const override { return "run_ch"; }
  float ArrivalDistance() const override { return 1.5f; }

 private:
  void Press();
  engine::Routine ResetTapCounter();
};

// Turns a character and the player to face each other, and slides a character to the street's
// ends.
class CharacterBehaviour : public engine::Component {
 public:
  static inline CharacterBehaviour* Instance = nullptr;
  engine::Ref<engine::GameObject> characterPos;
  float charSpeed = 2;
  // The two ends of the street the passers-by walk between.
  engine::Ref<engine::GameObject> leftEnd, rightEnd;

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
  void CharacterRotation(bool right);
  void LookAt(engine::Vec3 _pos);
  void MoveLeft();
  void MoveRight();

 private:
  void SlideTowards(const engine::GameObject* end);
};
