/*
 * Both functions ask the loaded shop's order controller first and fall back when there is none.
 */
#include "grocery/ShiftEnd.h"

#include "engine/world.h"
#include "grocery/OrderController.h"
#include "grocery/Timer.h"
#include "grocery/Torvan_DialoguesManager.h"

void EndShiftOrders(engine::World& /*world*/) {
  if (auto* orders = OrderController::Instance) {
    orders->GameIsOver();
    return;
  }
  if (auto* d = Torvan_DialoguesManager::Instance) d->ShutDown();
}

Timer* ShiftClock(engine::World& world) {
  if (auto* orders = OrderController::Instance)
    if (auto* t = orders->Clock()) return t;
  // Reached with no controller, or with one whose Clock() is null.
  return world.FindFirst<Timer>();
}
