/*
 * Gives the registry this directory's component classes, each under a name and with a start order,
 * then requires each scene listed in SceneNames::kLoadedByCode. Both test fixtures call it on
 * their registry before they build a world from it.
 */
#include "core/register_core.h"

#include "core/CoinManager.h"
#include "core/AudioManager.h"
#include "core/Core.h"
#include "core/TextSizeSetting.h"
#include "core/PlayerMovement.h"
#include "core/SaveWarning.h"
#include "core/SceneNames.h"
#include "core/MissionCharacter.h"
#include "core/MovementCharacter.h"
#include "core/UI_CharacterBehaviour.h"
#include "core/VolumeSetting.h"
#include "core/Zemo_AudioManager.h"
#include "core/StartOrder.h"

void RegisterCoreComponents(engine::ComponentRegistry& r) {
  r.Add<AudioManager>("AudioManager", StartOrder::kDefault);
  r.Add<AudioManager_AI>("AudioManager_AI", StartOrder::kDefault);
  r.Add<VolumeSetting>("VolumeSetting", StartOrder::kDefault);
  r.Add<SaveWarning>("SaveWarning", StartOrder::kDefault);
  r.Add<Zemo_AudioManager>("Zemo_AudioManager", StartOrder::kDefault);
  // The one entry here outside the default order. Its Start registers sound players with the
  // Zemo_AudioManager, which is in the default order.
  r.Add<Zemo_SFXManager>("Zemo_SFXManager", StartOrder::kSFXManager);
  r.Add<TextSizeSetting>("TextSizeSetting", StartOrder::kDefault);
  r.Add<CoinManager>("CoinManager", StartOrder::kDefault);
  r.Add<Core>("Core", StartOrder::kDefault);
  r.Add<PlayerMovement>("PlayerMovement", StartOrder::kDefault);
  r.Add<PlayerMovement_Chamedan>("PlayerMovement_Chamedan", StartOrder::kDefault);
  r.Add<CharacterBehaviour>("CharacterBehaviour", StartOrder::kDefault);
  r.Add<UI_CharacterBehaviour>("UI_CharacterBehaviour", StartOrder::kDefault);
  // The registered name is not the class name here, so a scene has to say "Character" to get a
  // MovementCharacter.
  r.Add<MovementCharacter>("Character", StartOrder::kDefault);
  r.Add<MainManager>("MainManager", StartOrder::kDefault);
  r.Add<MissionCharacter>("MissionCharacter", StartOrder::kDefault);
  for (const char* scene : SceneNames::kLoadedByCode) r.RequireScene(scene);
}
