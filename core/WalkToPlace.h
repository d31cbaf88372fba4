#pragma once
// A tappable place that walks the player to itself: the quest point, the apprentice's place, the
// delivery and refill points, the promotion boards and the shop's work point. While a walk is on,
// every frame steps the player toward the place's target until he stands within `stopDistance`
// of its arrival mark; then the walk ends and the place does what it is for. A place may also
// hide itself while a dialogue plays (the dialogue manager shows it again at the dialogue's end).

#include <optional>

#include "engine/component.h"

class PlayerMovement;

class WalkToPlace : public engine::Component {
 public:
  bool isMoving = false;
  float stopDistance = 3.2f;

  void Update() override;

 protected:
  // One frame's walk: the player steps toward `stepTo` and has arrived once he is within
  // `stopDistance` of `arriveAt`. The two differ when a set-target operation sent the player
  // somewhere other than the place's own mark.
  struct Leg {
    float stepTo = 0;
    float arriveAt = 0;
  };
  // Empty when what the walk leads to is gone (no current quest, no manager): the walk ends
  // without an arrival.
  virtual std::optional<Leg> CurrentLeg() = 0;
  virtual bool HidesDuringDialogues() const { return false; }
  virtual bool HasArrived(float playerX, const Leg& leg) const;
  // After each step; `right` is true when the player walks (and faces) to the right.
  virtual void OnStep(PlayerMovement& /*player*/, bool /*right*/) {}
  // The walk has ended with the player at `playerX`.
  virtual void OnArrival(PlayerMovement& player, float playerX) = 0;
};
