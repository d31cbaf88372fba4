/*
 * Ties the shop's component types to text names in the registry it is given. Each name is the
 * class name spelled out, and each type takes the same start order, so nothing here makes one
 * component start ahead of another. Components that need each other find their partner when they
 * use it instead.
 */
#include "grocery/register_grocery.h"

#include "core/StartOrder.h"
#include "engine/registry.h"
#include "grocery/MarketBox.h"
#include "grocery/MarketCustomers.h"
#include "grocery/MarketItems.h"
#include "grocery/MarketManager.h"
#include "grocery/New_CustomerManager.h"
#include "grocery/New_CustomerOrderSystem.h"
#include "grocery/New_ItemClickHandler.h"
#include "grocery/New_OrderItemButton.h"
#include "grocery/PatienceMark.h"
#include "grocery/PauseMenu.h"
#include "grocery/ShopEffects.h"
#include "grocery/Timer.h"
#include "grocery/Torvan_CoinManager.h"
#include "grocery/Torvan_Customer.h"
#include "grocery/Torvan_CustomerBox.h"
#include "grocery/Torvan_CustomerManager.h"
#include "grocery/Torvan_CustomersSounds.h"
#include "grocery/Torvan_DialoguesManager.h"
#include "grocery/Torvan_GameOver.h"
#include "grocery/Torvan_Items.h"
#include "grocery/Torvan_ItemsManager.h"
#include "grocery/Torvan_OrderItemButton.h"
#include "grocery/Tutorial_Torvan.h"

// The names are plain string literals, so renaming a class in C++ leaves the name it is registered
// under as it was.
void RegisterGroceryComponents(engine::ComponentRegistry& r) {
  r.Add<MarketManager>("MarketManager", StartOrder::kDefault);
  r.Add<MarketItems>("MarketItems", StartOrder::kDefault);
  r.Add<MarketCustomers>("MarketCustomers", StartOrder::kDefault);
  r.Add<MarketBox>("MarketBox", StartOrder::kDefault);
  r.Add<PatienceMark>("PatienceMark", StartOrder::kDefault);
  r.Add<Timer>("Timer", StartOrder::kDefault);
  r.Add<PauseMenu>("PauseMenu", StartOrder::kDefault);
  // Torvan_GameOver looks up this type's Instance only when it shows or pays the shift, so it
  // doesn't depend on which of the two wakes first.
  r.Add<Torvan_CoinManager>("Torvan_CoinManager", StartOrder::kDefault);
  r.Add<Torvan_GameOver>("Torvan_GameOver", StartOrder::kDefault);
  r.Add<Torvan_CustomersSounds>("Torvan_CustomersSounds", StartOrder::kDefault);
  // Publishes itself as Instance in Awake. Torvan_CustomersSounds reads that pointer at each
  // PlaySound and stays silent on null, so the pair needs no order between them.
  r.Add<Torvan_DialoguesManager>("Torvan_DialoguesManager", StartOrder::kDefault);
  // Its routine searches for Torvan_GameOver a second after Start, by which time a result page may
  // already be open and keeps the tutorial panel shut.
  r.Add<Tutorial_Torvan>("Tutorial_Torvan", StartOrder::kDefault);
  r.Add<CoinPopup>("CoinPopup", StartOrder::kDefault);
  r.Add<FlagPulse>("FlagPulse", StartOrder::kDefault);
  r.Add<SpeechBubble>("SpeechBubble", StartOrder::kDefault);
  r.Add<WrongTapShake>("WrongTapShake", StartOrder::kDefault);
  // The self-timed order boxes and their three order controllers.
  r.Add<Torvan_Items>("Torvan_Items", StartOrder::kDefault);
  r.Add<Torvan_ItemsManager>("Torvan_ItemsManager", StartOrder::kDefault);
  r.Add<Torvan_Customer>("Torvan_Customer", StartOrder::kDefault);
  r.Add<Torvan_CustomerBox>("Torvan_CustomerBox", StartOrder::kDefault);
  r.Add<New_CustomerManager>("New_CustomerManager", StartOrder::kDefault);
  r.Add<New_ItemClickHandler>("New_ItemClickHandler", StartOrder::kDefault);
  r.Add<New_CustomerOrderSystem>("New_CustomerOrderSystem", StartOrder::kDefault);
  r.Add<New_OrderItemButton>("New_OrderItemButton", StartOrder::kDefault);
  r.Add<Torvan_CustomerManager>("Torvan_CustomerManager", StartOrder::kDefault);
  r.Add<Torvan_OrderItemButton>("Torvan_OrderItemButton", StartOrder::kDefault);
}
