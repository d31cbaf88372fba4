#pragma once
// The older apprentice record, with keys of its own: the kind hired ("PurchaseType", 0 1 2) and the
// reference moment of its income ("LastQuit"). It earns coinsPerSecond for every whole second
// since that moment, up to its kind's cap, and hands them over when the player taps the apprentice.
//
// The reference moment is what has been paid up to: the hand-over moves it to now and commits it
// together with the new balance, so the same hours are never paid twice. Counting does not move
// it, so counting again before the hand-over loses nothing. Quitting moves it to the moment of
// quitting (time in play earns nothing), back-dated by what is owed and not yet handed over.

#include <cstdint>
#include <string>
#include <vector>

#include "apprentice/ApprenticeKind.h"
#include "core/SavedState.h"
#include "engine/clock.h"
#include "engine/component.h"
#include "engine/gameobject.h"
#include "engine/widgets.h"

class Zemo_ShagerdPurchaseButton;

class Zemo_ShagerdManager : public engine::Component {
 public:
  // The kind hired: the apprentice's own kinds, stored here as their number.
  using PurchaseType = ShagerdType;

  static inline Zemo_ShagerdManager* Instance = nullptr;

  PurchaseType purchaseType = PurchaseType::None;
  // The two caps: scene settings, by default the apprentice's own.
  int Normal_maxCoin = ApprenticeCap(ShagerdType::Normal);
  int VIP_maxCoin = ApprenticeCap(ShagerdType::VIP);
  int coinsPerSecond = 1;
  std::string lastQuitTimeKey = SavedState::kLastQuit;
  std::string purchaseTypeKey = SavedState::kPurchaseType;
  std::string coinsKey = SavedState::kCoins;
  engine::Ref<engine::GameObject> shagerdPanel, shagerActivePanel;
  engine::Ref<engine::RtlText> collectedCoinText;
  engine::Ref<engine::Button> shagerd_1_B, shagerd_2_B;
  engine::Ref<Zemo_ShagerdPurchaseButton> purchaseButton;
  int coinsToCollect = 0;
  // The "hired" marks on the hiring panel's two choices.
  std::vector<engine::Ref<engine::GameObject>> hiredMarks;

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
  void Start() override;
  void OnApplicationQuit() override;

  void UpdateButtonInteractivity();
  void CalculateCollectedCoins();
  void OnCharacterClick();

  // What is owed at `now` counted from the stored reference moment: never below 0 (a moment in
  // the future counts nothing), 0 when the moment cannot be read.
  int32_t CoinsOwed(const engine::DateTime& now, bool logUnreadable);
  int32_t Cap() const { return purchaseType == PurchaseType::VIP ? VIP_maxCoin : Normal_maxCoin; }

 private:
  friend class Zemo_ShagerdPurchaseButton;
  // Owed when the scene started and not handed over since: kept through a quit like a counted
  // amount, although nothing counted it.
  int32_t owedAtStart_ = 0;
};
