// Both set-ups of the shop, played through the same controls: the clock, the pause menu and the
// shift's end reach whichever order controller the scene has, and none is left once the shop is
// gone.

#include "grocery/MarketCustomers.h"
#include "grocery/New_CustomerManager.h"
#include "grocery/OrderController.h"
#include "grocery/Torvan_Customer.h"
#include "tests/shop/shop_fixture.h"

namespace {

struct ShopSetUp {
  const char* scene;
  // The shelf item that box 0 wants now, by its object's name.
  std::string (*wanted)();
  // Asks one of the scene's customers for a line.
  void (*speak)(engine::World& world);
};

const ShopSetUp kSetUps[] = {
    {"Torvan", [] { return MarketManager::Instance->wantedItems[0]->gameObject()->name(); },
     [](engine::World& w) { w.FindFirst<MarketCustomers>()->PlaySound(Torvan_CustomersSounds::CustomerState::Hi); }},
    {"TorvanBoxes", [] { return New_CustomerManager::Instance->selectedItems[0]->gameObject()->name(); },
     [](engine::World& w) { w.FindFirst<Torvan_Customer>()->PlaySound(Torvan_CustomersSounds::CustomerState::Hi); }},
};

class OrdersTest : public ShopTest {
 protected:
  bool Speaking() { return world->Find("Audio/Effects/Voice")->GetComponent<engine::AudioSource>()->isPlaying(); }
};

}  // namespace

TEST_F(OrdersTest, TheClockAndThePauseMenuReachTheOrderControllerOfEitherSetUp) {
  enum class End { Clock, EndOfDay };
  for (const ShopSetUp& s : kSetUps) {
    for (End end : {End::Clock, End::EndOfDay}) {
      SCOPED_TRACE(std::string(s.scene) + (end == End::Clock ? ", the clock" : ", end of day"));
      world.reset();
      std::filesystem::remove_all(dataDir);
      MakeWorld();
      CoinManager::SetCoins(world->store, 500);
      CoinManager::SetInitialCoin(world->store, true);  // past the first start's grant
      OpenShop(true, s.scene);
      // The scene's one order controller is the shop's, and its clock is the shift's.
      const auto controllers = world->FindAll<OrderController>();
      ASSERT_EQ(controllers.size(), 1u);
      ASSERT_EQ(OrderController::Instance, controllers[0]);
      ASSERT_NE(Clock(), nullptr);
      EXPECT_EQ(Clock(), controllers[0]->Clock());
      EXPECT_TRUE(Clock()->isCounting);

      StepSeconds(1);
      Tap("Shelves/" + s.wanted());
      EXPECT_EQ(ShiftCoins(), 10);
      ASSERT_TRUE(Speaking()) << "a customer thanks or greets";
      if (end == End::Clock) {
        Clock()->timeValue = 0.5f;
        StepSeconds(1);
        EXPECT_TRUE(Clock()->isBelling);
      } else {
        Tap("Canvas/Hud/PauseButton");
        Tap("Canvas/PausePanel/EndDayButton");
      }
      EXPECT_FALSE(Speaking()) << "the customers fell silent";
      if (end == End::Clock) {
        // After the clock's end a customer asked for a line is silenced on the next frame.
        s.speak(*world);
        Step();
        EXPECT_FALSE(Speaking());
        StepSeconds(2.5);
      }
      EXPECT_TRUE(Shown("Canvas/ResultPage"));
      EXPECT_EQ(Wallet(), 510);

      // The shop's controller goes with its scene: nothing outside the shop reaches it.
      world->LoadScene("Menu");
      Step();
      ASSERT_TRUE(world->IsSceneLoaded("Menu"));
      EXPECT_EQ(OrderController::Instance, nullptr);
    }
  }
}
