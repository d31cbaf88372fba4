/*
 * Puts seven component types into the given registry, each under a string equal to its class name,
 * so renaming a class leaves its registered name unchanged until edited here. All share one
 * start-order value, so this function ranks none before another.
 */
#include "apprentice/register_apprentice.h"

#include "apprentice/ClickablePoint_Shagerd.h"
#include "apprentice/Zemo_NewShagerdManager.h"
#include "apprentice/Zemo_ShagerdManager.h"
#include "apprentice/Zemo_ShagerdPurchaseButton.h"
#include "core/StartOrder.h"

void RegisterApprenticeComponents(engine::ComponentRegistry& r) {
  r.Add<Zemo_NewShagerdManager>("Zemo_NewShagerdManager", StartOrder::kDefault);
  r.Add<ClickablePoint_Shagerd>("ClickablePoint_Shagerd", StartOrder::kDefault);
  r.Add<ShagerdManager>("ShagerdManager", StartOrder::kDefault);
  r.Add<ShagerdPanel>("ShagerdPanel", StartOrder::kDefault);
  r.Add<ShagerdBoy>("ShagerdBoy", StartOrder::kDefault);
  r.Add<Zemo_ShagerdManager>("Zemo_ShagerdManager", StartOrder::kDefault);
  r.Add<Zemo_ShagerdPurchaseButton>("Zemo_ShagerdPurchaseButton", StartOrder::kDefault);
}
