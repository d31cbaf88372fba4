#include "grocery/register_grocery.h"

#include "core/StartOrder.h"
#include "engine/registry.h"
#include "grocery/MarketBox.h"
#include "grocery/MarketCustomers.h"
#include "grocery/MarketItems.h"
#include "grocery/MarketManager.h"
#include "grocery/PauseMenu.h"
#include "grocery/ShopEffects.h"
#include "grocery/Timer.h"
#include "grocery/Torvan_CoinManager.h"
#include "grocery/Torvan_CustomersSounds.h"
#include "grocery/Torvan_DialoguesManager.h"
#include "grocery/Torvan_GameOver.h"
#include "grocery/Tutorial_Torvan.h"

void RegisterGroceryComponents(engine::ComponentRegistry& r) {
  r.Add<MarketManager>("MarketManager", StartOrder::kDefault);
  r.Add<MarketItems>("MarketItems", StartOrder::kDefault);
  r.Add<MarketCustomers>("MarketCustomers", StartOrder::kDefault);
  r.Add<MarketBox>("MarketBox", StartOrder::kDefault);
  r.Add<Timer>("Timer", StartOrder::kDefault);
  r.Add<PauseMenu>("PauseMenu", StartOrder::kDefault);
  r.Add<Torvan_CoinManager>("Torvan_CoinManager", StartOrder::kDefault);
  r.Add<Torvan_GameOver>("Torvan_GameOver", StartOrder::kDefault);
  r.Add<Torvan_CustomersSounds>("Torvan_CustomersSounds", StartOrder::kDefault);
  r.Add<Torvan_DialoguesManager>("Torvan_DialoguesManager", StartOrder::kDefault);
  r.Add<Tutorial_Torvan>("Tutorial_Torvan", StartOrder::kDefault);
  r.Add<CoinPopup>("CoinPopup", StartOrder::kDefault);
  r.Add<FlagPulse>("FlagPulse", StartOrder::kDefault);
}
