/*
 * Drives the player's horizontal movement and turns or slides a character beside it. Button
 * handlers and GoPos only record flags or a target; FixedUpdate then picks one of two steps, which
 * turn that state into body velocity and animation flags. StepToward works apart from this and
 * writes the display transform directly, once per frame.
 */
#include "core/PlayerMovement.h"

#include <algorithm>
#include <cmath>

#include "core/TownListener.h"
#include "engine/world.h"

void PlayerMovement::Fields(engine::FieldVisitor& v) {
  v.Field("_player", _player);
  v.Field("_animator", _animator);
  v.Field("_speed", _speed);
  v.Field("_runSpeed", _runSpeed);
  v.Field("_leftPlayer", _leftPlayer);
  v.Field("_rightPlayer", _rightPlayer);
}

void PlayerMovement::Start() {
  isAutoMove = false;
  _rb = GetComponent<engine::Body2D>();
}

// One request can wait during an auto-move; a newer one replaces it and the replaced callback is
// not called. The nearness test uses the full distance to the unclamped point, while arrival later
// looks at x alone.
void PlayerMovement::GoPos(engine::Vec3 _pos, std::function<void()> onEnd) {
  if (isAutoMove) {
    queued_ = Request{_pos, std::move(onEnd)};
    return;
  }
  if (engine::Vec3::Distance(transform().position(), _pos) < ArrivalDistance()) {
    if (onEnd) onEnd();
    return;
  }
  goPos_End = std::move(onEnd);
  // With the default limits, a request for x = 60 walks to 44.
  targetPos = {std::clamp(_pos.x, _leftPlayer, _rightPlayer), _pos.y, _pos.z};
  isAutoMove = true;
}

bool PlayerMovement::StepToward(float targetX) {
  engine::Transform* body = playerTransform();
  // Without a display transform nothing moves, and the answer is true, as if facing right.
  if (!body) return true;
  float px = body->position().x;
  bool right = px < targetX;
  body->SetRotationY(right ? 0 : 180);
  float step = _speed * static_cast<float>(world().time.deltaTime);
  body->SetPosition({engine::MoveTowards(px, targetX, step), body->position().y, 0});
  SetFlag(WalkFlag(), true);
  return right;
}

void PlayerMovement::Cancel() {
  isAutoMove = false;
  _moveLeft = _moveRight = false;
  queued_.reset();
  goPos_End = nullptr;
  if (auto* rb = _rb.get()) rb->velocity = {0, 0};
}

// Held buttons are ignored during an auto-move, but their flags stay set and count again once it
// ends.
void PlayerMovement::FixedUpdate() {
  if (isAutoMove)
    AutoMoveStep();
  else
    ButtonStep();
}

void PlayerMovement::ButtonStep() {
  auto* rb = _rb.get();
  if (!rb) return;
  // Left wins when both buttons are held.
  if (_moveLeft) {
    if (isRunning) {
      SetFlag(RunFlag(), true);
      rb->velocity.x = -_runSpeed;
    } else {
      rb->velocity = {-_speed, 0};
      Face(180);
      SetFlag(WalkFlag(), true);
    }
  } else if (!_moveRight) {
    // Velocity is not touched here; the release handlers zero it.
    SetFlag(WalkFlag(), false);
    SetFlag(RunFlag(), false);
  } else {
    if (isRunning) {
      SetFlag(RunFlag(), true);
      rb->velocity.x = _runSpeed;
    } else {
      rb->velocity = {_speed, 0};
      Face(0);
      SetFlag(WalkFlag(), true);
    }
  }
  // Looks one step ahead and stops before the limit is crossed: from 43.95 at speed 4 and a 0.02 s
  // step, next is 44.03, past 44. It comes last so that it overrides the velocity and flags set
  // above.
  float px = playerTransform() ? playerTransform()->position().x : transform().position().x;
  float next = px + rb->velocity.x * static_cast<float>(world().time.fixedDeltaTime);
  if (next > _rightPlayer || next < _leftPlayer) {
    rb->velocity = {0, 0};
    SetFlag(WalkFlag(), false);
    SetFlag(RunFlag(), false);
  }
}

void PlayerMovement::AutoMoveStep() {
  auto* rb = _rb.get();
  // Applies the x chosen on the previous step; the gap below chooses the one for the next step.
  if (rb) rb->velocity.x = x;
  SetFlag(WalkFlag(), true);
  Face(x < 0 ? 180 : 0);
  float gap = targetPos.x - transform().position().x;
  if (gap > 0.2f) {
    x = _speed + _runSpeed;
  } else if (gap < -0.2f) {
    x = -(_speed + _runSpeed);
  } else {
    x = 0;
    if (rb) rb->velocity = {0, 0};
    // The state is cleared before the callback runs, so a GoPos made inside it starts at once
    // instead of queueing.
    isAutoMove = false;
    auto done = std::move(goPos_End);
    goPos_End = nullptr;
    if (done) done();
    if (queued_) {
      // Emptied first because GoPos may fill the slot again, when the callback has already begun
      // another walk.
      Request next = std::move(*queued_);
      queued_.reset();
      GoPos(next.pos, std::move(next.onEnd));
    }
  }
}

void PlayerMovement_Chamedan::Fields(engine::FieldVisitor& v) {
  PlayerMovement::Fields(v);
  v.Field("resetTimer", resetTimer);
  v.Method("MoveLeft", [this] { MoveLeft(); });
  v.Method("MoveRight", [this] { MoveRight(); });
  v.Method("StopMovingLeft", [this] { StopMovingLeft(); });
  v.Method("StopMovingRight", [this] { StopMovingRight(); });
  v.Method("ResetAllChamedan", [this] { ResetAllChamedan(); });
  v.Method("TriggerReset", [this] { TriggerReset(); });
}

engine::Routine PlayerMovement_Chamedan::ResetTapCounter() {
  co_await engine::WaitSeconds(resetTimer);
  tapCounter = 0;
}

// Presses of both buttons share one count, and each starts its own timer. With 0.5 s, taps at 0
// and 0.3 s reach 2 and run; taps at 0 and 0.6 s count 1 each and walk.
void PlayerMovement_Chamedan::Press() {
  isMoving = true;
  StartRoutine(ResetTapCounter());
  ++tapCounter;
  if (tapCounter > 1) isRunning = true;
}

void PlayerMovement_Chamedan::MoveLeft() {
  _moveLeft = true;
  Press();
}

void PlayerMovement_Chamedan::MoveRight() {
  _moveRight = true;
  Press();
}

// Only this side's flag is cleared, so a right button still held resumes at a walk on the next
// fixed step.
void PlayerMovement_Chamedan::StopMovingLeft() {
  isMoving = _moveLeft = isRunning = false;
  if (auto* rb = _rb.get()) rb->velocity = {0, 0};
}

void PlayerMovement_Chamedan::StopMovingRight() {
  isMoving = _moveRight = isRunning = false;
  if (auto* rb = _rb.get()) rb->velocity = {0, 0};
}

void PlayerMovement_Chamedan::ResetAllChamedan() {
  SetFlag("idle-Ch", false);
  SetFlag("walk-Ch", false);
  SetFlag("run-Ch", false);
}

void PlayerMovement_Chamedan::TriggerReset() {
  SetFlag("idle-Ch", true);
  SetFlag("walk-Ch", false);
  SetFlag("run-Ch", false);
}

void CharacterBehaviour::Fields(engine::FieldVisitor& v) {
  v.Field("characterPos", characterPos);
  v.Field("charSpeed", charSpeed);
  v.Field("leftEnd", leftEnd);
  v.Field("rightEnd", rightEnd);
  v.Method("MoveLeft", [this] { MoveLeft(); });
  v.Method("MoveRight", [this] { MoveRight(); });
  v.MethodBool("CharacterRotation", [this](bool right) { CharacterRotation(right); });
  v.MethodPoint("LookAt", [this](engine::Vec2 p) { LookAt({p.x, p.y, 0}); });
}

void CharacterBehaviour::CharacterRotation(bool right) {
  if (auto* c = characterPos.get()) c->transform().SetRotationY(right ? 0 : 180);
  // ActivePlayer returns only players with a display transform, so the pointer needs no check.
  if (auto* pm = TownListener::ActivePlayer()) pm->playerTransform()->SetRotationY(right ? 180 : 0);
}

void CharacterBehaviour::LookAt(engine::Vec3 _pos) {
  if (auto* c = characterPos.get()) CharacterRotation(c->transform().position().x < _pos.x);
}

// One call covers at most charSpeed times the frame time, so a whole slide takes repeated calls.
void CharacterBehaviour::SlideTowards(const engine::GameObject* end) {
  auto* c = characterPos.get();
  if (!c || !end) return;
  auto& t = c->transform();
  float target = end->transform().position().x;
  float step = charSpeed * static_cast<float>(world().time.deltaTime);
  float lx = t.localPosition.x;
  t.localPosition = {engine::MoveTowards(lx, target, step), t.localPosition.y, 0};
}

void CharacterBehaviour::MoveLeft() { SlideTowards(leftEnd.get()); }
void CharacterBehaviour::MoveRight() { SlideTowards(rightEnd.get()); }
