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
  auto& store = world().store;
  // A shift cut off before its result page is paid before this one counts from zero.
  CoinManager::PayUnpaidShift(store);
  SetGameplayCoins(0);
  SavedState::WriteFlag(store, SavedState::kShiftPaid, false);
  if (auto* t = coinText.get()) t->text = PersianNumber(GameplayCoins());
}

void Torvan_CoinManager::AddCoin() {
  SetGameplayCoins(CoinManager::AddClamped(GameplayCoins(), itemsPrice));
  // Committed as it grows: a shift cut off here is paid this far at the next start.
  world().store.Save();
  if (auto* t = coinText.get()) t->text = PersianNumber(GameplayCoins());
}

bool Torvan_CoinManager::AddToMainCoins() {
  auto& store = world().store;
  if (SavedState::ReadFlag(store, SavedState::kShiftPaid)) return false;
  CoinManager::Add(store, GameplayCoins());
  SavedState::WriteFlag(store, SavedState::kShiftPaid, true);
  return true;
}
