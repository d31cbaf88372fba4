/*
 * Checks the coin balance through a wallet object and through the static functions that work on
 * the store alone. Each test gets a fresh world with an in-memory store, so nothing carries over
 * between tests, while several wallets made within one test share a balance. The shown text is
 * compared along with the number, in Persian digits.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "core/CoinManager.h"
#include "core/register_core.h"
#include "engine/gameobject.h"
#include "engine/world.h"
#include "text/Numbers.h"

namespace {

class Wallet : public ::testing::Test {
 protected:
  Wallet() {
    engine::RegisterEngineComponents(registry);
    RegisterCoreComponents(registry);
    world = std::make_unique<engine::World>(registry, "");
    world->store.OpenInMemory();
  }
  CoinManager* MakeWallet() {
    auto* o = world->CreateObject("Wallet");
    auto* text = world->CreateObject("CoinText", o)->AddComponent<engine::Text>();
    auto* wallet = o->AddComponent<CoinManager>();
    // The text has to be attached before the frame below, which runs the wallet's start and so its
    // first display.
    wallet->_coinText = text;
    world->Frame(1.0 / 60, {});
    return wallet;
  }
  std::string Shown(CoinManager* w) { return w->_coinText->text; }

  engine::ComponentRegistry registry;
  std::unique_ptr<engine::World> world;
};

}  // namespace

TEST_F(Wallet, FirstStartGrantsOnceAndShowsTheBalance) {
  auto* first = MakeWallet();
  EXPECT_EQ(first->Coins(), 1000);
  EXPECT_EQ(Shown(first), "۱٬۰۰۰");
  first->DecreaseCoin(300);
  auto* second = MakeWallet();  // a second start, as in another scene
  // 1000 granted less 300 spent leaves 700; a second grant of 1000 would show up here.
  EXPECT_EQ(second->Coins(), 700);
  EXPECT_EQ(Shown(second), "۷۰۰");
  EXPECT_EQ(CoinManager::Instance, second);
}

TEST_F(Wallet, AGrantAlreadyMadeIsNeverMadeAgain) {
  // The mark of a grant already made is stored before the wallet starts, so the balance stays at
  // 0.
  world->store.SetInt("IsFirstTime", 1);
  auto* w = MakeWallet();
  EXPECT_EQ(w->Coins(), 0);
  EXPECT_EQ(Shown(w), "۰");
}

TEST_F(Wallet, PurchaseOptionPaysOnlyWhatTheBalanceCovers) {
  struct Case {
    int balance, amount;
    bool paid;
    int after;
  } cases[] = {{500, 500, true, 0}, {500, 501, false, 500}, {500, 20, true, 480}, {0, 0, true, 0}};
  auto* w = MakeWallet();
  for (const auto& c : cases) {
    w->SetCoins(c.balance);
    // A refused payment changes nothing, so the text must match the balance beforehand for the
    // last check to hold.
    w->RefreshText();
    int calls = 0;
    // Starts as the opposite of the expected answer, so a callback that never ran cannot pass by
    // chance.
    bool outcome = !c.paid;
    w->PurchaseOption(c.amount, [&](bool ok) {
      ++calls;
      outcome = ok;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(outcome, c.paid) << c.balance << " pays " << c.amount;
    EXPECT_EQ(w->Coins(), c.after);
    EXPECT_EQ(Shown(w), PersianNumber(c.after));
  }
  w->SetCoins(50);
  w->PurchaseOption(30, nullptr);  // no callback still pays
  EXPECT_EQ(w->Coins(), 20);
}

TEST_F(Wallet, ABalanceStopsAtTheEndsOfItsRangeInsteadOfWrapping) {
  auto* w = MakeWallet();
  // Five below the top, so adding 100 would pass it by 95.
  w->SetCoins(std::numeric_limits<int32_t>::max() - 5);
  w->IncreaseCoin(100);
  EXPECT_EQ(w->Coins(), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(Shown(w), "۲٬۱۴۷٬۴۸۳٬۶۴۷");
  w->SetCoins(std::numeric_limits<int32_t>::min() + 1);
  w->DecreaseCoin(10);
  EXPECT_EQ(w->Coins(), std::numeric_limits<int32_t>::min());
}

// Code without a wallet of its own (a delivery, a gift, a quest's price) changes the balance
// through the store; the balance shown follows when a wallet is on screen, and a payment the
// balance cannot cover changes nothing.
TEST_F(Wallet, AddAndTryPayChangeTheStoredBalanceAndTheShownOne) {
  auto& store = world->store;
  // Without this mark the wallet made further down would add its first grant to the 150.
  CoinManager::SetInitialCoin(store, true);  // the first start's grant is behind us
  CoinManager::SetCoins(store, 100);
  EXPECT_EQ(CoinManager::Add(store, 50), 150) << "no wallet in the scene";
  EXPECT_FALSE(CoinManager::TryPay(store, 151));
  EXPECT_EQ(CoinManager::Coins(store), 150);
  auto* w = MakeWallet();
  EXPECT_TRUE(CoinManager::TryPay(store, 150));
  EXPECT_EQ(Shown(w), PersianNumber(0));
  CoinManager::Add(store, 1200);
  EXPECT_EQ(Shown(w), PersianNumber(1200));
  // Half the 64-bit range plus 1200 still fits in 64 bits but is far beyond 32, so the result must
  // be the 32-bit maximum.
  EXPECT_EQ(CoinManager::Add(store, std::numeric_limits<int64_t>::max() / 2), std::numeric_limits<int32_t>::max());
}
