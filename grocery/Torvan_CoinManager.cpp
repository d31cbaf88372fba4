#include "grocery/Torvan_CoinManager.h"

#include <cstdint>

#include <string>

#include "core/CoinManager.h"
#include "core/SavedState.h"
#include "engine/world.h"
#include "text/Numbers.h"

int32_t Torvan_CoinManager::GameplayCoins() const { return world().store.GetIntInRange(SavedState::kGameplayCoins, 0, INT32_MAX, 0); }

void Torvan_CoinManager::SetGameplayCoins(int32_t coins) { world().store.SetInt(SavedState::kGameplayCoins, coins); }

void Torvan_CoinManager::Start() {
  SetGameplayCoins(0);
  if (auto* t = coinText.get()) t->text = PersianNumber(GameplayCoins());
}

void Torvan_CoinManager::AddCoin() {
  SetGameplayCoins(CoinManager::AddClamped(GameplayCoins(), itemsPrice));
  if (auto* t = coinText.get()) t->text = PersianNumber(GameplayCoins());
}

void Torvan_CoinManager::AddToMainCoins() {
  auto& store = world().store;
  CoinManager::SetCoins(store, CoinManager::AddClamped(CoinManager::Coins(store), GameplayCoins()));
}
