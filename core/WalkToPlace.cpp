/*
 * Each frame of a walk either steps the player or ends the walk, and the walking flag is already
 * down when OnArrival runs.
 */
#include "core/WalkToPlace.h"

#include <cmath>

#include "core/PlayerMovement.h"
#include "core/TownListener.h"

bool WalkToPlace::HasArrived(float playerX, const Leg& leg) const {
  // The negated comparison makes a position that is not a number count as arrived, so such a walk
  // ends.
  return !(std::fabs(playerX - leg.arriveAt) > stopDistance);
}

void WalkToPlace::Update() {
  if (HidesDuringDialogues()) {
    if (DialoguePlayer::Playing()) {
      gameObject()->SetActive(false);
      return;
    }
  }
  if (!isMoving) return;
  PlayerMovement* pm = TownListener::ActivePlayer();
  engine::Transform* body = pm ? pm->playerTransform() : nullptr;
  std::optional<Leg> leg = body ? CurrentLeg() : std::nullopt;
  if (!leg) {
    isMoving = false;
    return;
  }
  float px = body->position().x;
  if (!HasArrived(px, *leg)) {
    bool right = pm->StepToward(leg->stepTo);
    OnStep(*pm, right);
    return;
  }
  isMoving = false;
  OnArrival(*pm, px);
}
