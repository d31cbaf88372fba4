#include "core/CoinManager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/SavedState.h"
#include "engine/world.h"
#include "text/Numbers.h"

// Any 32-bit balance reads as it is (the wallet checks no ranges); text or a decimal under the
// key (a hand-edited save) reads as 0 with a warning.
int32_t CoinManager::Coins(const engine::Store& store) {
  return store.GetIntInRange(SavedState::kCoins, std::numeric_limits<int32_t>::min(),
                             std::numeric_limits<int32_t>::max(), 0);
}
void CoinManager::SetCoins(engine::Store& store, int32_t coins) { store.SetInt(SavedState::kCoins, coins); }
bool CoinManager::initialCoin(const engine::Store& store) { return SavedState::ReadFlag(store, SavedState::kIsFirstTime); }
void CoinManager::SetInitialCoin(engine::Store& store, bool granted) {
  SavedState::WriteFlag(store, SavedState::kIsFirstTime, granted);
}

int32_t CoinManager::Coins() const { return Coins(world().store); }
void CoinManager::SetCoins(int32_t coins) { SetCoins(world().store, coins); }

int32_t CoinManager::AddClamped(int32_t balance, int64_t amount) {
  int64_t sum = static_cast<int64_t>(balance) + amount;
  return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

void CoinManager::Start() {
  if (!initialCoin(world().store)) {
    SetCoins(kStartingCoins);
    SetInitialCoin(world().store, true);
  }
  RefreshText();
}

void CoinManager::RefreshText() {
  if (auto* text = _coinText.get()) text->text = PersianNumber(Coins());
}

void CoinManager::IncreaseCoin(int amount) {
  SetCoins(AddClamped(Coins(), amount));
  RefreshText();
}

void CoinManager::DecreaseCoin(int amount) {
  SetCoins(AddClamped(Coins(), -static_cast<int64_t>(amount)));
  RefreshText();
}

void CoinManager::PurchaseOption(int amount, const std::function<void(bool)>& result) {
  bool paid = Coins() >= amount;
  if (paid)
    DecreaseCoin(amount);
  else
    NotEnoughCoin();
  if (result) result(paid);
}
