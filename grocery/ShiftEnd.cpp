/*
 * Finds the active order controller through the static instances, MarketManager first, so callers
 * need not know which one the scene uses.
 */
#include "grocery/ShiftEnd.h"

#include "engine/world.h"
#include "grocery/MarketManager.h"
#include "grocery/New_CustomerManager.h"
#include "grocery/Timer.h"
#include "grocery/Torvan_DialoguesManager.h"

void EndShiftOrders(engine::World& /*world*/) {
  if (auto* m = MarketManager::Instance) {
    m->GameIsOver();
    return;
  }
  if (auto* m = New_CustomerManager::Instance) {
    m->GameIsOver();
    return;
  }
  if (auto* d = Torvan_DialoguesManager::Instance) d->ShutDown();
}

Timer* ShiftClock(engine::World& world) {
  // A controller without a timer doesn't end the search, unlike in EndShiftOrders, where the first
  // controller found settles it.
  if (auto* m = MarketManager::Instance)
    if (auto* t = m->timer.get()) return t;
  if (auto* m = New_CustomerManager::Instance)
    if (auto* t = m->timer.get()) return t;
  return world.FindFirst<Timer>();
}
