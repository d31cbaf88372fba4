#include "core/register_core.h"

#include "core/CoinManager.h"
#include "core/Camera_Main.h"
#include "core/Core.h"
#include "core/GameManager.h"
#include "core/Menu.h"
#include "core/PlayerMovement.h"
#include "core/StartOrder.h"

void RegisterCoreComponents(engine::ComponentRegistry& r) {
  r.Add<CoinManager>("CoinManager", StartOrder::kDefault);
  r.Add<Core>("Core", StartOrder::kDefault);
  r.Add<GameManager>("GameManager", StartOrder::kGameManager);
  r.Add<Menu>("Menu", StartOrder::kDefault);
  r.Add<PlayerMovement>("PlayerMovement", StartOrder::kDefault);
  r.Add<PlayerMovement_Chamedan>("PlayerMovement_Chamedan", StartOrder::kDefault);
  r.Add<CharacterBehaviour>("CharacterBehaviour", StartOrder::kDefault);
  r.Add<Camera_Main>("Camera_Main", StartOrder::kDefault);
  r.Add<MainManager>("MainManager", StartOrder::kDefault);
}
