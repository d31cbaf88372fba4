// The shop run with self-timed order boxes (TorvanBoxes), played as the player plays it: the same
// clock, coins, pause menu, tutorial and result page as Torvan, with New_CustomerManager's orders.

#include "grocery/New_CustomerManager.h"
#include "tests/shop/shop_fixture.h"

namespace {

// Plays the TorvanBoxes scene through the shop fixture's taps and steps, and reaches the order
// controller through its Instance.
class BoxesShopTest : public ShopTest {
 protected:
  void OpenBoxes(bool tutorialSeen = true) { OpenShop(tutorialSeen, "TorvanBoxes"); }
  New_CustomerManager* Orders() { return New_CustomerManager::Instance; }
  void TapShelf(const Torvan_Items* item) { Tap("Shelves/" + item->gameObject()->name()); }
  bool Speaking() { return world->Find("Audio/Effects/Voice")->GetComponent<engine::AudioSource>()->isPlaying(); }
};

}  // namespace

TEST_F(BoxesShopTest, TheBoxesControllerRunsTheShiftWithTheShopsClockCoinsAndPauseMenu) {
  OpenBoxes();
  // Without a MarketManager, the pause menu and the clock must reach New_CustomerManager to end
  // the shift.
  ASSERT_EQ(Market(), nullptr);
  ASSERT_NE(Orders(), nullptr);
  EXPECT_EQ(Clock(), Orders()->timer.get());
  EXPECT_TRUE(Clock()->isCounting);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Orders()->boxes[i]->itemText->text, Orders()->selectedItems[i]->farsiName) << "box " << i;
    EXPECT_FALSE(Orders()->boxes[i]->Head->image.Empty()) << "box " << i;
  }
  EXPECT_TRUE(Speaking()) << "the first customers greet";
  TapShelf(Orders()->selectedItems[0].get());
  EXPECT_EQ(ShiftCoins(), 10);
  EXPECT_EQ(world->Find("Canvas/Hud/Coins/Count")->GetComponent<engine::Text>()->text, "۱۰");
  Tap("Canvas/Hud/PauseButton");
  // The end of the day is tapped while time stands still, so the result page can't depend on
  // scaled time passing.
  EXPECT_EQ(world->time.timeScale, 0);
  Tap("Canvas/PausePanel/EndDayButton");
  EXPECT_FALSE(Speaking());
  EXPECT_TRUE(Shown("Canvas/ResultPage"));
  EXPECT_EQ(Result()->coinText->text, "۱۰");
  EXPECT_EQ(Wallet(), 10);
}

TEST_F(BoxesShopTest, TheClocksBellSilencesTheCustomersAndTheResultPageOpensTwoSecondsLater) {
  OpenBoxes();
  // Cuts the shift to half a second. The bell rings at about 0.5 s and the page is due near 2.5 s,
  // so the steps below look at 0.6, 2.4 and 2.7 s: after the bell, just before the page and just
  // after it.
  Clock()->timeValue = 0.5f;
  StepSeconds(0.6);
  EXPECT_TRUE(Clock()->isBelling);
  EXPECT_FALSE(Speaking());
  StepSeconds(1.8);
  EXPECT_FALSE(Shown("Canvas/ResultPage"));
  StepSeconds(0.3);
  EXPECT_TRUE(Shown("Canvas/ResultPage"));
  EXPECT_FALSE(Shown("Canvas/CustomersPanel"));
}

TEST_F(BoxesShopTest, TheTutorialHasThisShopsOwnFlagAndHoldsThePatienceBars) {
  OpenBoxes(false);
  StepSeconds(1.1);
  ASSERT_TRUE(Shown("Canvas/TutorialPanel"));
  const float waiting = Orders()->boxes[0]->remainingTime;
  StepSeconds(1);
  // Exact equality is meant: not even one frame may be taken from the patience while the tutorial
  // shows.
  EXPECT_EQ(Orders()->boxes[0]->remainingTime, waiting);
  Tap("Canvas/TutorialPanel/OkButton");
  EXPECT_EQ(world->store.GetInt("TorvanBoxes_TutorialShown"), 1);
  // Closing this tutorial must not mark the Torvan shop's own as seen.
  EXPECT_EQ(world->store.GetInt("Torvan_TutorialShown"), 0);
  StepSeconds(0.5);
  EXPECT_LT(Orders()->boxes[0]->remainingTime, waiting);
}
