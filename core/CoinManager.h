#pragma once
// The coin wallet. It keeps no balance of its own: the balance is the integer under "Coins" in
// the saved store, read and written at every access, so every scene sees the same figure. The
// first start of a new installation grants 1000 coins.

#include <cstdint>
#include <functional>

#include "engine/component.h"
#include "engine/store/store.h"
#include "engine/widgets.h"

class CoinManager : public engine::Component {
 public:
  static inline CoinManager* Instance = nullptr;
  static constexpr int kStartingCoins = 1000;

  engine::Ref<engine::Text> _coinText;

  void Fields(engine::FieldVisitor& v) override { v.Field("_coinText", _coinText); }
  void Awake() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
  void Start() override;

  // The balance and the first-grant flag live in the store; no wallet is needed to use them.
  static int32_t Coins(const engine::Store& store);
  static void SetCoins(engine::Store& store, int32_t coins);
  static bool initialCoin(const engine::Store& store);
  static void SetInitialCoin(engine::Store& store, bool granted);
  // A shift that ended without its result page (the game was killed or quit mid-shift) is owed
  // its committed count: pays it into the balance and marks it paid, in one commit, so it is
  // never paid twice. Returns the coins paid now (0: nothing was owed).
  static int32_t PayUnpaidShift(engine::Store& store);
  // Every change of the balance goes through these two, which also refresh the shown balance.
  // Add: the balance plus (or minus) `amount`, kept inside the 32-bit range; returns the new one.
  static int32_t Add(engine::Store& store, int64_t amount);
  // Takes `price` when the balance covers it; otherwise changes nothing and returns false.
  static bool TryPay(engine::Store& store, int64_t price);
  // Whether the balance covers `price`: the one comparison of a balance with a price.
  static bool CanPay(const engine::Store& store, int64_t price) { return Coins(store) >= price; }
  // A sum kept inside the 32-bit range instead of wrapping round (balances, shift counts).
  static int32_t AddClamped(int32_t balance, int64_t amount);

  int32_t Coins() const;
  void SetCoins(int32_t coins);
  void IncreaseCoin(int amount);
  void DecreaseCoin(int amount);
  // The hook for a payment the balance cannot cover; changes nothing.
  void NotEnoughCoin() {}
  // Pays `amount` when the balance suffices and reports the outcome to `result`, if given.
  void PurchaseOption(int amount, const std::function<void(bool)>& result);
  // Shows the current balance in the coin text.
  void RefreshText();
};
