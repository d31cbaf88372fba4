#include "core/register_core.h"

#include "core/CoinManager.h"
#include "core/Core.h"
#include "core/StartOrder.h"

void RegisterCoreComponents(engine::ComponentRegistry& r) {
  r.Add<CoinManager>("CoinManager", StartOrder::kDefault);
  r.Add<Core>("Core", StartOrder::kDefault);
  r.Add<MainManager>("MainManager", StartOrder::kDefault);
}
