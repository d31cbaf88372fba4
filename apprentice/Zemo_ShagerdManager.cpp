#include "apprentice/Zemo_ShagerdManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "apprentice/Zemo_NewShagerdManager.h"
#include "apprentice/Zemo_ShagerdPurchaseButton.h"
#include "core/CoinManager.h"
#include "core/SavedState.h"
#include "engine/log.h"
#include "engine/world.h"
#include "text/Numbers.h"

void Zemo_ShagerdManager::Fields(engine::FieldVisitor& v) {
  v.Field("purchaseType", purchaseType);
  v.Field("Normal_maxCoin", Normal_maxCoin);
  v.Field("VIP_maxCoin", VIP_maxCoin);
  v.Field("coinsPerSecond", coinsPerSecond);
  v.Field("lastQuitTimeKey", lastQuitTimeKey);
  v.Field("purchaseTypeKey", purchaseTypeKey);
  v.Field("coinsKey", coinsKey);
  v.Field("shagerdPanel", shagerdPanel);
  v.Field("shagerActivePanel", shagerActivePanel);
  v.Field("collectedCoinText", collectedCoinText);
  v.Field("shagerd_1_B", shagerd_1_B);
  v.Field("shagerd_2_B", shagerd_2_B);
  v.Field("purchaseButton", purchaseButton);
  v.Field("coinsToCollect", coinsToCollect);
  v.Field("hiredMarks", hiredMarks);
  v.Method("UpdateButtonInteractivity", [this] { UpdateButtonInteractivity(); });
  v.Method("CalculateCollectedCoins", [this] { CalculateCollectedCoins(); });
  v.Method("OnCharacterClick", [this] { OnCharacterClick(); });
  v.Method("CancelShagerActivePanel", [this] {
    if (auto* p = shagerActivePanel.get()) p->SetActive(false);
  });
}

void Zemo_ShagerdManager::Start() {
  if (auto* b = purchaseButton.get()) b->LoadShagerdPurchaseStatus();
  if (auto* p = shagerActivePanel.get()) p->SetActive(false);
  // Remembered for OnApplicationQuit, in case the game closes before CalculateCollectedCoins has
  // run. An unreadable moment gives 0 here without a log line.
  owedAtStart_ = purchaseType == PurchaseType::None ? 0 : CoinsOwed(world().clock.Now(), false);
}

void Zemo_ShagerdManager::UpdateButtonInteractivity() {
  // All marks share one state, whichever kind is hired.
  for (auto& m : hiredMarks)
    if (auto* o = m.get()) o->SetActive(purchaseType != PurchaseType::None);
}

int32_t Zemo_ShagerdManager::CoinsOwed(const engine::DateTime& now, bool logUnreadable) {
  // With no stored moment, the present one stands in, so no time has passed and nothing is owed.
  std::string stored = world().store.GetString(lastQuitTimeKey, engine::FormatTimeText(now));
  auto since = engine::ParseTimeText(stored);
  if (!since) {
    if (logUnreadable)
      engine::Log::Errorf("older apprentice: the stored moment \"%s\" cannot be read; no coins counted",
                          stored.c_str());
    return 0;
  }
  double seconds = static_cast<double>(now.ToSeconds() - since->ToSeconds());
  // At 2 coins a second, 90 seconds give 180, or the cap if that is lower. Earned can go negative
  // when the clock was set back; here that becomes 0.
  return std::max(0, Zemo_NewShagerdManager::Earned(seconds, coinsPerSecond, Cap()));
}

void Zemo_ShagerdManager::CalculateCollectedCoins() {
  if (purchaseType == PurchaseType::None) return;
  // Assigned, not added, so counting twice does not double the amount.
  coinsToCollect = CoinsOwed(world().clock.Now(), true);
}

void Zemo_ShagerdManager::OnCharacterClick() {
  if (coinsToCollect <= 0) return;
  auto& store = world().store;
  if (auto* p = shagerActivePanel.get()) p->SetActive(true);
  if (auto* t = collectedCoinText.get()) t->text = PersianNumber(coinsToCollect);
  if (coinsKey == SavedState::kCoins)
    CoinManager::Add(store, coinsToCollect);
  else  // a scene may keep this older record's balance under a key of its own
    store.SetInt(coinsKey, CoinManager::AddClamped(CoinManager::Coins(store), coinsToCollect));
  coinsToCollect = 0;
  owedAtStart_ = 0;
  // Paid up to now: the balance and the new reference moment are committed together.
  SavedState::WriteTime(store, lastQuitTimeKey, world().clock.Now());
  store.Save();
}

void Zemo_ShagerdManager::OnApplicationQuit() {
  // The moment of quitting becomes the reference moment, back-dated by the seconds that pay for
  // what is owed and not handed over, so quitting gives up no coins (and a stored moment that
  // could not be read, or lay in the future, is replaced by a good one).
  engine::DateTime now = world().clock.Now();
  int64_t owedSeconds = 0;
  if (purchaseType != PurchaseType::None && coinsPerSecond > 0) {
    // The larger, not the sum: both count from the stored moment, so they overlap.
    int64_t owed = std::max(coinsToCollect, owedAtStart_);
    // Rounds up so no coin is lost: 10 owed at 3 a second gives (10 + 2) / 3 = 4 seconds, worth
    // 12, where 3 seconds would pay only 9.
    owedSeconds = (owed + coinsPerSecond - 1) / coinsPerSecond;
  }
  SavedState::WriteTime(world().store, lastQuitTimeKey, engine::DateTime::FromSeconds(now.ToSeconds() - owedSeconds));
}
