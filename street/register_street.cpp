/*
 * Makes the street's components known to the registry by name, with the delivery game's three
 * central types sharing one start order and the rest using the default.
 */
#include "street/register_street.h"

#include "core/StartOrder.h"
#include "street/NewGameplay.h"
#include "street/ObjectPoolManager.h"
#include "street/Traffic.h"

void RegisterStreetComponents(engine::ComponentRegistry& r) {
  r.Add<NewGameplay>("NewGameplay", StartOrder::kStreetGameplay);
  r.Add<GameplayCapacity>("GameplayCapacity", StartOrder::kStreetGameplay);
  r.Add<GameplayManager>("GameplayManager", StartOrder::kStreetGameplay);
  // The two concrete points are registered, but not their base ClickablePointWalk, which is
  // abstract and cannot be created.
  r.Add<ClickablePoint_GamePlay>("ClickablePoint_GamePlay", StartOrder::kDefault);
  r.Add<ClickablePoint_RefreshPoints>("ClickablePoint_RefreshPoints", StartOrder::kDefault);
  r.Add<AberTransform>("AberTransform", StartOrder::kDefault);
  r.Add<AberManager>("AberManager", StartOrder::kDefault);
  r.Add<CarTransform>("CarTransform", StartOrder::kDefault);
  r.Add<CarManager>("CarManager", StartOrder::kDefault);
  r.Add<ObjectPoolManager>("ObjectPoolManager", StartOrder::kDefault);
}
