#pragma once
// The apprentice: once hired (Normal or VIP) he earns coins over real time, whether the game runs
// or not, up to his kind's cap, and hands them over when the player visits him. The amount is
// counted when the town or the menu starts, from the reference moment "LastExitTime".

#include <cstdint>
#include <vector>

#include "apprentice/ApprenticeKind.h"
#include "engine/component.h"
#include "engine/gameobject.h"

class Zemo_NewShagerdManager : public engine::Component {
 public:
  static inline Zemo_NewShagerdManager* Instance = nullptr;
  static constexpr int32_t kNormalCap = ApprenticeCap(ShagerdType::Normal);
  static constexpr int32_t kVipCap = ApprenticeCap(ShagerdType::VIP);

  struct Shagerd {
    ShagerdType Type = ShagerdType::None;
    int32_t MaxCoins = 0;
    int32_t CollectedCoins = 0;
  };

  Shagerd CurrentShagerd;
  int TotalCoins = 0;
  int coinsPerSecond = 1;
  // The "hired" marks on the hiring panel's two choices.
  std::vector<engine::Ref<engine::GameObject>> hiredMarks;

  void Fields(engine::FieldVisitor& v) override {
    v.Field("TotalCoins", TotalCoins);
    v.Field("coinsPerSecond", coinsPerSecond);
    v.Field("hiredMarks", hiredMarks);
    v.Method("BuyNormalShagerd", [this] { BuyNormalShagerd(); });
    v.Method("BuyVIPShagerd", [this] { BuyVIPShagerd(); });
    v.Method("CheckCoins", [this] { CheckCoins(); });
    v.Method("CancelShagerdActivePanel", [this] { CancelShagerdActivePanel(); });
  }
  void Awake() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }

  void LoadShagerd();
  void BuyNormalShagerd();
  void BuyVIPShagerd();
  void SaveShagerd();
  void CheckAndAddCoins();
  void CheckCoins();
  void CancelShagerdActivePanel();

  // Coins earned over `seconds` of real time (whole seconds, truncated toward zero), in 32-bit
  // arithmetic, limited to `cap` (a negative amount, from a clock set back, stays as it is).
  static int32_t Earned(double seconds, int32_t perSecond, int32_t cap);

 private:
  void ShowMarks(ShagerdType hired);
  void AddToWallet();
};
