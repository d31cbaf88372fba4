/*
 * Sends the active player walking with a callback that holds the panel as a reference, looked up
 * on arrival, since the panel may be gone by then.
 */
#include "town/ClickableWorkPointer.h"

#include "town/GameManager.h"
#include "town/WorkManager.h"
#include "engine/assert.h"
#include "engine/world.h"

void ClickableWorkPointer::OnClick() {
  if (world().HitTestWidgets(world().input.pointerPosition())) return;
  auto* gm = GameManager::Instance;
  auto* wm = gm ? gm->workManager.get() : nullptr;
  PlayerMovement* pm = TownListener::ActivePlayer();
  KAVEL_FAIL_COND(!wm || !pm);
  engine::Ref<WorkPanel> panel = wm->panel;
  pm->GoPos(wm->workPointerPos, [panel] {
    if (auto* p = panel.get()) p->OpenWorkPanel();
  });
}
