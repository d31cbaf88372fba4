#include "core/ClickablePoint_Work.h"

#include <cmath>

#include "core/GameManager.h"
#include "core/WorkManager.h"
#include "engine/world.h"

namespace {
WorkManager* Manager() { return GameManager::Instance ? GameManager::Instance->workManager.get() : nullptr; }
}  // namespace

void ClickablePoint_Work::OnClick() {
  auto* wm = Manager();
  if (!wm) return;
  isMoving = true;
  workPos = wm->workPointerPos.xy();
  StartRoutine(OpenPanelWithDelay());
}

void ClickablePoint_Work::Update() {
  if (!isMoving) return;
  PlayerMovement* pm = GameManager::ActivePlayer();
  auto* wm = Manager();
  if (!pm || !wm) {
    isMoving = false;
    return;
  }
  float px = pm->playerTransform()->position().x;
  // Arrival is measured from the pointer's place. A player standing on `workPos` has nowhere
  // further to walk, even when `workPos` was moved away from the pointer.
  if (std::fabs(px - wm->workPointerPos.x) > stopDistance && px != workPos.x) {
    pm->StepToward(workPos.x);
    return;
  }
  // The movement component clears "walk" in its next physics step.
  isMoving = false;
}

engine::Routine ClickablePoint_Work::OpenPanelWithDelay() {
  co_await engine::WaitSeconds(0.8);
  if (auto* wm = Manager())
    if (auto* panel = wm->panel.get()) panel->OpenWorkPanel();
}
