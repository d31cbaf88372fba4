/*
 * Silences the customers through the shared voice channel, when one exists.
 */
#include "grocery/OrderController.h"

#include "grocery/Torvan_DialoguesManager.h"

void OrderController::GameIsOver() {
  if (auto* d = Torvan_DialoguesManager::Instance) d->ShutDown();
}
