#pragma once
// The shift's coins: each served order adds the item price to a count kept in the saved store
// under "GameplayCoins", committed at once and shown on the shop screen. Every shift counts from
// zero; "ShiftPaid" says whether the count has reached the wallet, so a shift cut off before its
// result page is paid once, at the next start.

#include <cstdint>

#include "engine/component.h"
#include "engine/widgets.h"

class Torvan_CoinManager : public engine::Component {
 public:
  static inline Torvan_CoinManager* Instance = nullptr;

  int itemsPrice = 10;
  engine::Ref<engine::Text> coinText;

  void Fields(engine::FieldVisitor& v) override {
    v.Field("itemsPrice", itemsPrice);
    v.Field("coinText", coinText);
  }
  void Awake() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
  void Start() override;

  // The count in the store: read and written there at every access.
  int32_t GameplayCoins() const;
  void SetGameplayCoins(int32_t coins);

  void AddCoin();
  // Adds the shift's count to the wallet and marks the shift paid, unless it is marked paid
  // already. The caller commits. True when it paid now.
  bool AddToMainCoins();
  int32_t ShowCoinAtTheEnd() const { return GameplayCoins(); }
};
