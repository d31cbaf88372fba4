/*
 * Each frame asks for a fresh leg, then either takes one step or ends the walk, so a target that
 * moves is followed.
 */
#include "core/WalkToPlace.h"

#include <cmath>

#include "core/GameManager.h"
#include "story/Zemo_DialogueManager.h"

bool WalkToPlace::HasArrived(float playerX, const Leg& leg) const {
  // A gap of exactly `stopDistance` counts as arrived.
  return !(std::fabs(playerX - leg.arriveAt) > stopDistance);
}

void WalkToPlace::Update() {
  if (HidesDuringDialogues()) {
    auto* dm = Zemo_DialogueManager::Instance;
    if (dm && dm->isDialogueActive) {
      gameObject()->SetActive(false);
      return;
    }
  }
  if (!isMoving) return;
  PlayerMovement* pm = GameManager::ActivePlayer();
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
  // Cleared before OnArrival, so that a walk begun from inside it is not switched off again.
  isMoving = false;
  OnArrival(*pm, px);
}
