#pragma once
// The shift's coins: each served order adds the item price to a count kept in the saved store
// under "GameplayCoins", shown on the shop screen. Every shift counts from zero.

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
  // Adds the shift's count to the wallet.
  void AddToMainCoins();
  int32_t ShowCoinAtTheEnd() const { return GameplayCoins(); }
};
