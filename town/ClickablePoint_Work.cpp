#include "town/ClickablePoint_Work.h"

#include "town/GameManager.h"
#include "town/WorkManager.h"
#include "engine/assert.h"
#include "engine/world.h"

namespace {
WorkManager* Manager() { return GameManager::Instance ? GameManager::Instance->workManager.get() : nullptr; }
}  // namespace

void ClickablePoint_Work::OnClick() {
  auto* wm = Manager();
  KAVEL_FAIL_COND(!wm);
  isMoving = true;
  workPos = wm->workPointerPos.xy();
  StartRoutine(OpenPanelWithDelay());
}

std::optional<WalkToPlace::Leg> ClickablePoint_Work::CurrentLeg() {
  auto* wm = Manager();
  if (!wm) return std::nullopt;
  return Leg{workPos.x, wm->workPointerPos.x};
}

bool ClickablePoint_Work::HasArrived(float playerX, const Leg& leg) const {
  // Arrival is measured from the pointer's place. A player standing on `workPos` has nowhere
  // further to walk, even when `workPos` was moved away from the pointer.
  return WalkToPlace::HasArrived(playerX, leg) || playerX == leg.stepTo;
}

engine::Routine ClickablePoint_Work::OpenPanelWithDelay() {
  co_await engine::WaitSeconds(0.8);
  if (auto* wm = Manager())
    if (auto* panel = wm->panel.get()) panel->OpenWorkPanel();
}
