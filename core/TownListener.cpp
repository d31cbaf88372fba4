/*
 * Hands out the steered player only when its display transform exists.
 */
#include "core/TownListener.h"

#include "core/PlayerMovement.h"

PlayerMovement* TownListener::ActivePlayer() {
  auto* pm = current_ ? current_->SteeredPlayer() : nullptr;
  return pm && pm->playerTransform() ? pm : nullptr;
}
