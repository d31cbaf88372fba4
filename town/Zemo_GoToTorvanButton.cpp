/*
 * Passes the press to the work panel, reached through the town's controller; without either,
 * nothing happens.
 */
#include "town/Zemo_GoToTorvanButton.h"

#include "town/GameManager.h"
#include "town/WorkManager.h"

void Zemo_GoToTorvanButton::GoToTorvan() {
  auto* gm = GameManager::Instance;
  auto* wm = gm ? gm->workManager.get() : nullptr;
  if (auto* panel = wm ? wm->panel.get() : nullptr) panel->GoToWork();
}
