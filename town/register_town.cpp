/*
 * Enters the town's component types in the registry it is handed, each under a string equal to its
 * class name and with a start order. It creates no component itself.
 */
#include "town/register_town.h"

#include "core/StartOrder.h"
#include "town/Camera_Main.h"
#include "town/ClickablePoint_Work.h"
#include "town/ClickableWorkPointer.h"
#include "town/GameManager.h"
#include "town/LeaveConfirm.h"
#include "town/Menu.h"
#include "town/Pause_GamePlay.h"
#include "town/WorkManager.h"
#include "town/WorkPanel.h"
#include "town/Zemo_GoToTorvanButton.h"

void RegisterTownComponents(engine::ComponentRegistry& r) {
  r.Add<Pause_GamePlay>("Pause_GamePlay", StartOrder::kDefault);
  // Declared in Pause_GamePlay.h, so it has no include of its own above.
  r.Add<SettingPart>("SettingPart", StartOrder::kDefault);
  r.Add<LeaveConfirm>("LeaveConfirm", StartOrder::kDefault);
  // The one type here that names its own start order; the other ten share the default.
  r.Add<GameManager>("GameManager", StartOrder::kGameManager);
  r.Add<Menu>("Menu", StartOrder::kDefault);
  r.Add<Camera_Main>("Camera_Main", StartOrder::kDefault);
  r.Add<WorkManager>("WorkManager", StartOrder::kDefault);
  r.Add<WorkPanel>("WorkPanel", StartOrder::kDefault);
  r.Add<ClickablePoint_Work>("ClickablePoint_Work", StartOrder::kDefault);
  r.Add<ClickableWorkPointer>("ClickableWorkPointer", StartOrder::kDefault);
  r.Add<Zemo_GoToTorvanButton>("Zemo_GoToTorvanButton", StartOrder::kDefault);
}
