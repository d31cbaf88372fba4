#include "apprentice/Zemo_NewShagerdManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/CoinManager.h"
#include "core/SavedState.h"
#include "core/TownListener.h"
#include "engine/log.h"
#include "engine/world.h"

int32_t Zemo_NewShagerdManager::Earned(double seconds, int32_t perSecond, int32_t cap) {
  double whole = std::trunc(seconds);
  whole = std::clamp(whole, -2147483648.0, 2147483647.0);
  // Multiplied as the 32-bit integers they are, wrapping on overflow.
  auto earned = static_cast<int32_t>(static_cast<uint32_t>(static_cast<int32_t>(whole)) * static_cast<uint32_t>(perSecond));
  return static_cast<int32_t>(std::min(static_cast<float>(earned), static_cast<float>(cap)));
}

void Zemo_NewShagerdManager::ShowMarks(ShagerdType hired) {
  // One mark a kind, in the order of the kinds after None: only the hired kind's card says so.
  for (size_t i = 0; i < hiredMarks.size(); ++i)
    if (auto* o = hiredMarks[i].get()) o->SetActive(static_cast<size_t>(hired) == i + 1);
}

void Zemo_NewShagerdManager::LoadShagerd() {
  auto& store = world().store;
  std::string typeText = store.GetString(SavedState::kShagerdType);
  if (typeText.empty()) {
    ShowMarks(ShagerdType::None);
    return;
  }
  ShagerdType type = ShagerdType::None;
  const auto& names = engine::EnumNames<ShagerdType>::names;
  for (size_t i = 0; i < names.size(); ++i)
    if (typeText == names[i]) type = static_cast<ShagerdType>(i);
  // Only a kind that does not read back means no apprentice.
  if (type == ShagerdType::None) {
    engine::Log::Errorf("apprentice: the stored kind \"%s\" cannot be read; no apprentice", typeText.c_str());
    ShowMarks(ShagerdType::None);
    return;
  }
  ShowMarks(type);
  // He is hired whatever the moment: without one that reads back he has only earned nothing.
  CurrentShagerd.Type = type;
  CurrentShagerd.MaxCoins = ApprenticeCap(type);
  CurrentShagerd.CollectedCoins = 0;
  std::string lastExit = store.GetString(SavedState::kLastExitTime);
  if (lastExit.empty()) return;
  auto since = engine::ParseTimeText(lastExit);
  if (!since) {
    engine::Log::Errorf("apprentice: the stored moment \"%s\" cannot be read; no coins counted", lastExit.c_str());
    return;
  }
  double seconds = static_cast<double>(world().clock.Now().ToSeconds() - since->ToSeconds());
  CurrentShagerd.CollectedCoins = Earned(seconds, coinsPerSecond, CurrentShagerd.MaxCoins);
}

void Zemo_NewShagerdManager::BuyNormalShagerd() {
  CurrentShagerd.Type = ShagerdType::Normal;
  CurrentShagerd.MaxCoins = ApprenticeCap(ShagerdType::Normal);
  SaveShagerd();
}

void Zemo_NewShagerdManager::BuyVIPShagerd() {
  CurrentShagerd.Type = ShagerdType::VIP;
  CurrentShagerd.MaxCoins = ApprenticeCap(ShagerdType::VIP);
  SaveShagerd();
}

void Zemo_NewShagerdManager::SaveShagerd() {
  auto& store = world().store;
  SavedState::WriteTime(store, SavedState::kLastExitTime, world().clock.Now());
  store.SetString(SavedState::kShagerdType,
                  engine::EnumNames<ShagerdType>::names[static_cast<size_t>(CurrentShagerd.Type)]);
  store.SetInt(SavedState::kCollectedCoins, CurrentShagerd.CollectedCoins);
  store.Save();
  ShowMarks(CurrentShagerd.Type);
}

void Zemo_NewShagerdManager::AddToWallet() {
  auto& store = world().store;
  CoinManager::Add(store, CurrentShagerd.CollectedCoins);
  CurrentShagerd.CollectedCoins = 0;
  // The coins handed over are counted up to now: the next count starts here. The new balance and
  // the new moment are committed together, so neither a restart nor a crash can pay them twice.
  SavedState::WriteTime(store, SavedState::kLastExitTime, world().clock.Now());
  store.Save();
}

void Zemo_NewShagerdManager::CheckAndAddCoins() {
  if (CurrentShagerd.CollectedCoins <= 0) return;
  if (TownListener* town = TownListener::Current()) town->ShowApprenticeEarnings(CurrentShagerd.CollectedCoins);
  AddToWallet();
}

void Zemo_NewShagerdManager::CheckCoins() {
  if (CurrentShagerd.Type == ShagerdType::None) return;
  AddToWallet();
  engine::Log::Infof("سکه‌ها اضافه شدند. سکه‌های فعلی: %d", TotalCoins);
}

void Zemo_NewShagerdManager::CancelShagerdActivePanel() {
  if (TownListener* town = TownListener::Current()) town->HideApprenticeEarnings();
}
