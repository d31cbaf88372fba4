#include "core/CoinManager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/SavedState.h"
#include "engine/log.h"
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
  // Summed in 64 bits so the clamp sees the true total: 2147483600 plus 100 ends at 2147483647,
  // not at a negative number.
  int64_t sum = static_cast<int64_t>(balance) + amount;
  return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

int32_t CoinManager::Add(engine::Store& store, int64_t amount) {
  const int32_t balance = AddClamped(Coins(store), amount);
  SetCoins(store, balance);
  if (Instance) Instance->RefreshText();
  return balance;
}

bool CoinManager::TryPay(engine::Store& store, int64_t price) {
  if (!CanPay(store, price)) return false;
  Add(store, -price);
  return true;
}

int32_t CoinManager::PayUnpaidShift(engine::Store& store) {
  // A save from before shifts were marked has no mark: its last count was paid at its result page.
  if (!store.HasKey(SavedState::kShiftPaid) || SavedState::ReadFlag(store, SavedState::kShiftPaid)) return 0;
  int32_t owed = std::max<int32_t>(0, store.GetInt(SavedState::kGameplayCoins, 0));
  Add(store, owed);
  SavedState::WriteFlag(store, SavedState::kShiftPaid, true);
  store.Save();
  if (owed > 0) engine::Log::Infof("the interrupted shift's %d coins were paid into the wallet", owed);
  return owed;
}

void CoinManager::Start() {
  if (!initialCoin(world().store)) {
    SetCoins(kStartingCoins);
    SetInitialCoin(world().store, true);
  }
  // The wallet starts only where no shift runs (the menu, the town): a count still owed belongs
  // to a shift that was cut off.
  PayUnpaidShift(world().store);
  RefreshText();
}

void CoinManager::RefreshText() {
  if (auto* text = _coinText.get()) text->text = PersianNumber(Coins());
}

void CoinManager::IncreaseCoin(int amount) {
  Add(world().store, amount);
  RefreshText();
}

void CoinManager::DecreaseCoin(int amount) {
  Add(world().store, -static_cast<int64_t>(amount));
  RefreshText();
}

void CoinManager::PurchaseOption(int amount, const std::function<void(bool)>& result) {
  const bool paid = TryPay(world().store, amount);
  if (paid)
    RefreshText();
  else
    NotEnoughCoin();
  if (result) result(paid);
}
