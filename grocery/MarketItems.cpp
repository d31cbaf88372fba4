#include "grocery/MarketItems.h"

#include "grocery/MarketManager.h"

void MarketItems::Start() {
  // Each shelf item deals the orders again as it starts; the last deal stands.
  if (auto* m = MarketManager::Instance) m->DisplayNewItemsAndCustomers();
}

void MarketItems::OnClick() {
  if (auto* m = MarketManager::Instance) m->OnClickItem(this);
}
