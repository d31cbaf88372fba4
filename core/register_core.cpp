/*
 * Fills the registry with the component types of this folder, each under a text name and with a
 * start order. Nearly all share the default order; GameManager and Zemo_SFXManager have their own.
 * The last step names the scenes that code loads, so that they are required along with the types.
 */
#include "core/register_core.h"

#include "core/ClickablePoint_Work.h"
#include "core/ClickableWorkPointer.h"
#include "core/CoinManager.h"
#include "core/LeaveConfirm.h"
#include "core/AudioManager.h"
#include "core/Camera_Main.h"
#include "core/Core.h"
#include "core/GameManager.h"
#include "core/Menu.h"
#include "core/Pause_GamePlay.h"
#include "core/TextSizeSetting.h"
#include "core/PlayerMovement.h"
#include "core/SaveWarning.h"
#include "core/SceneNames.h"
#include "core/MissionCharacter.h"
#include "core/MovementCharacter.h"
#include "core/UI_CharacterBehaviour.h"
#include "core/VolumeSetting.h"
#include "core/WorkManager.h"
#include "core/WorkPanel.h"
#include "core/Zemo_GoToTorvanButton.h"
#include "core/Zemo_AudioManager.h"
#include "core/StartOrder.h"

void RegisterCoreComponents(engine::ComponentRegistry& r) {
  r.Add<AudioManager>("AudioManager", StartOrder::kDefault);
  // Declared in VolumeSetting.h, beside VolumeSetting, and not in AudioManager.h.
  r.Add<AudioManager_AI>("AudioManager_AI", StartOrder::kDefault);
  r.Add<VolumeSetting>("VolumeSetting", StartOrder::kDefault);
  r.Add<SaveWarning>("SaveWarning", StartOrder::kDefault);
  r.Add<Zemo_AudioManager>("Zemo_AudioManager", StartOrder::kDefault);
  // Its Start needs `Zemo_AudioManager::instance` to be set already and registers no players
  // otherwise, so its place relative to the keeper matters.
  r.Add<Zemo_SFXManager>("Zemo_SFXManager", StartOrder::kSFXManager);
  r.Add<Pause_GamePlay>("Pause_GamePlay", StartOrder::kDefault);
  r.Add<TextSizeSetting>("TextSizeSetting", StartOrder::kDefault);
  r.Add<SettingPart>("SettingPart", StartOrder::kDefault);
  r.Add<LeaveConfirm>("LeaveConfirm", StartOrder::kDefault);
  r.Add<CoinManager>("CoinManager", StartOrder::kDefault);
  r.Add<Core>("Core", StartOrder::kDefault);
  r.Add<GameManager>("GameManager", StartOrder::kGameManager);
  r.Add<Menu>("Menu", StartOrder::kDefault);
  r.Add<PlayerMovement>("PlayerMovement", StartOrder::kDefault);
  r.Add<PlayerMovement_Chamedan>("PlayerMovement_Chamedan", StartOrder::kDefault);
  r.Add<CharacterBehaviour>("CharacterBehaviour", StartOrder::kDefault);
  r.Add<UI_CharacterBehaviour>("UI_CharacterBehaviour", StartOrder::kDefault);
  // The registered name differs from the class name here; renaming the class must leave this
  // string as it is.
  r.Add<MovementCharacter>("Character", StartOrder::kDefault);
  r.Add<Camera_Main>("Camera_Main", StartOrder::kDefault);
  r.Add<MainManager>("MainManager", StartOrder::kDefault);
  r.Add<WorkManager>("WorkManager", StartOrder::kDefault);
  r.Add<WorkPanel>("WorkPanel", StartOrder::kDefault);
  r.Add<ClickablePoint_Work>("ClickablePoint_Work", StartOrder::kDefault);
  r.Add<ClickableWorkPointer>("ClickableWorkPointer", StartOrder::kDefault);
  r.Add<MissionCharacter>("MissionCharacter", StartOrder::kDefault);
  r.Add<Zemo_GoToTorvanButton>("Zemo_GoToTorvanButton", StartOrder::kDefault);
  // This covers the fixed names only. A work panel's `shopScene` is a field that can hold another
  // name, and WorkPanel::CheckContent checks that one.
  for (const char* scene : SceneNames::kLoadedByCode) r.RequireScene(scene);
}
