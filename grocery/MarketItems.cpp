/*
 * Passes a shelf item's start and its taps to MarketManager::Instance, if set.
 */
#include "grocery/MarketItems.h"

#include "grocery/MarketManager.h"

void MarketItems::Start() {
  if (auto* m = MarketManager::Instance) m->ShelfItemStarted();
}

void MarketItems::OnClick() {
  if (auto* m = MarketManager::Instance) m->OnClickItem(this);
}
