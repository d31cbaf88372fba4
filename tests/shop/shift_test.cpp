// One shift in the real shop scene: orders, taps, patience, the clock, pause, the tutorial, the
// result page and the wallet.

#include <cmath>

#include "tests/saved_file.h"
#include "tests/shop/shop_fixture.h"
#include "text/Numbers.h"

namespace {
using engine::Color;
// Compares the three colour channels within 1e-4, since they are floats that may not match bit for
// bit. Alpha is left out, so a fade alone does not make two colours differ.
bool Same(Color a, Color b) {
  return std::fabs(a.r - b.r) < 1e-4 && std::fabs(a.g - b.g) < 1e-4 && std::fabs(a.b - b.b) < 1e-4;
}
// The yellow is 235/255 green and 4/255 blue, so it is not the pure (1, 1, 0). Comparing against a
// rounded yellow would fail at the 1e-4 tolerance of Same.
const Color kGreen{0, 1, 0, 1}, kYellow{1, 0.92156863f, 0.015686275f, 1}, kRed{1, 0, 0, 1};
}  // namespace

// The orders exist in the market from the first frame, but the boxes stay blank for a while. The
// empty text is therefore checked before any time passes, and the names only after 0.8 s, past the
// 0.7 s for which a box lags behind its order.
TEST_F(ShopTest, TheShiftOpensWithThreeOrdersShownAfterADelayAndTheClockRunning) {
  OpenShop();
  ASSERT_NE(Market(), nullptr);
  EXPECT_EQ(Market()->wantedItems.size(), 3u);
  EXPECT_EQ(Market()->waitingCustomers.size(), 3u);
  EXPECT_TRUE(Clock()->isCounting);
  EXPECT_EQ(ShiftCoins(), 0);
  EXPECT_EQ(BoxText(0), "");
  StepSeconds(0.8);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(BoxText(i), Wanted(i)->farsiName) << "box " << i;
    EXPECT_FALSE(Market()->boxes[static_cast<size_t>(i)]->Head->image.Empty()) << "box " << i;
  }
  EXPECT_FALSE(Shown("Canvas/TutorialPanel"));
}

TEST_F(ShopTest, ATapOnAnItemNobodyWantsChangesNothingAndPlaysNothing) {
  OpenShop();
  StepSeconds(1);
  // Both lists are taken as copies, not references, so the comparison after the tap is against the
  // state before it.
  auto before = Market()->wantedItems;
  auto customers = Market()->waitingCustomers;
  float timer0 = Market()->boxTimers[0];
  MarketItems* item = Unwanted();
  ASSERT_NE(item, nullptr);
  TapItem(item);
  EXPECT_EQ(ShiftCoins(), 0);
  EXPECT_EQ(Market()->wantedItems, before);
  EXPECT_EQ(Market()->waitingCustomers, customers);
  // TapItem itself runs the world for two frames, so an untouched timer is exactly two frames
  // further on. A wrong tap must neither reset it nor add a penalty.
  EXPECT_NEAR(Market()->boxTimers[0], timer0 + 2 * kFrame, 1e-4) << "the patience ran on as usual";
  EXPECT_FALSE(Market()->FlightUnderWay());
  EXPECT_FALSE(world->Find("Audio/Effects/Item")->GetComponent<engine::AudioSource>()->isPlaying());
  EXPECT_FALSE(world->Find("Audio/Effects/Voice")->GetComponent<engine::AudioSource>()->isPlaying());
  EXPECT_FALSE(item->oneSprite->gameObject()->activeSelf());
}

TEST_F(ShopTest, ATapServesTheLowestBoxThatWantsTheItemAndTheOtherKeepsWaiting) {
  OpenShop();
  StepSeconds(1);
  // Two boxes want the same item, as a first draw may deal.
  auto& shown = Market()->wantedItems;
  // The reference writes straight into the market's own list, so box 0 and box 1 now want the same
  // object. Only the order changes here, and box 1 may still show its former name.
  shown[1] = shown[0];
  MarketItems* twice = shown[0].get();
  float waited1 = Market()->boxTimers[1];
  TapItem(twice);
  EXPECT_EQ(ShiftCoins(), 10);
  EXPECT_EQ(Market()->_relatedBox, Market()->boxes[0]);
  EXPECT_EQ(Market()->wantedItems[1].get(), twice) << "the second box still wants it";
  // A replaced customer's timer starts again at -1, and only one of the tap's two frames runs
  // after the serve. Box 1 was not served, so its timer gains both frames.
  EXPECT_NEAR(Market()->boxTimers[0], -1 + kFrame, 1e-4) << "a new customer's patience at box 0";
  EXPECT_NEAR(Market()->boxTimers[1], waited1 + 2 * kFrame, 1e-4);
  EXPECT_TRUE(world->Find("Audio/Effects/Item")->GetComponent<engine::AudioSource>()->isPlaying());
  // The single copy flies from the shelf to the served box and goes when it lands.
  engine::GameObject* one = twice->oneSprite->gameObject();
  EXPECT_TRUE(one->activeSelf());
  StepSeconds(2);
  EXPECT_FALSE(one->activeSelf());
  // The coin pops up at the served box 0.65 s after the serve.
  auto* coin = Market()->animatorCoin.get();
  EXPECT_TRUE(coin->GetBool("CoinAppear"));
  EXPECT_EQ(coin->GetComponent<engine::RectTransform>()->position,
            Market()->boxes[0]->GetComponent<engine::RectTransform>()->position);
}

TEST_F(ShopTest, ForSevenTenthsOfASecondABoxShowsItsOldOrderWhileTapsAreJudgedByTheNewOne) {
  // A seed whose fresh order at box 0 differs from the one served, so both can be tapped.
  for (uint32_t s = 1; s < 40; ++s) {
    // The seed has to be set before MakeWorld, because the new world's orders are drawn from it.
    // Each pass starts over with a whole new shop.
    seed = s;
    MakeWorld();
    OpenShop();
    StepSeconds(1);
    MarketItems* old = Wanted(0);
    // If another box wanted the old item too, the second tap on it below would be a correct serve
    // there and the count would reach 20 instead of 10.
    if (old == Wanted(1) || old == Wanted(2)) continue;
    const std::string oldName = BoxText(0);
    TapItem(old);
    MarketItems* fresh = Wanted(0);
    // A fresh order equal to the old one would make the second tap correct as well, and the name
    // would never be seen to change. Such seeds are passed over.
    if (fresh == old || fresh == Wanted(1) || fresh == Wanted(2)) continue;
    EXPECT_EQ(BoxText(0), oldName);
    TapItem(old);  // what the box still shows: a wrong tap now
    EXPECT_EQ(ShiftCoins(), 10);
    // With the frames spent in the taps this lands about 0.35 s after the change, and the 0.4 s
    // below takes it to about 0.75 s, so the two checks stand on either side of the 0.7 s switch.
    StepSeconds(0.3);
    EXPECT_EQ(BoxText(0), oldName) << "still the old name 0.35 s after the change";
    StepSeconds(0.4);
    EXPECT_EQ(BoxText(0), fresh->farsiName);
    // One suitable seed is enough. Without the failure after the loop, a run in which every seed
    // was skipped would pass having checked nothing.
    return;
  }
  FAIL() << "no seed gave a distinct fresh order";
}

TEST_F(ShopTest, TheNewOrderCanBeServedBeforeItIsShown) {
  OpenShop();
  StepSeconds(1);
  // The two serves follow each other with no wait between, so the second is made while box 0 still
  // shows its first order. At 10 coins each the count must be 20.
  TapItem(Wanted(0));
  MarketItems* fresh = Wanted(0);
  int lowest = 0;
  while (Wanted(lowest) != fresh) ++lowest;
  TapItem(fresh);
  EXPECT_EQ(ShiftCoins(), 20);
}

TEST_F(ShopTest, ACustomerWaitsItsPatiencePlusASecondWhileTheBarTurnsYellowThenRed) {
  OpenShop();
  // Equal limits leave the random draw a single possible value. Customers already waiting keep the
  // patience they drew earlier, so box 0 is replaced to get one with exactly 10 s.
  Market()->minTime = Market()->maxTime = 10;  // every new customer waits 10 s from here
  Market()->ReplaceItemAndCustomer(0);
  const double T = Market()->randomTimes[0];
  ASSERT_DOUBLE_EQ(T, 10);
  auto* bar = Market()->timerSlider[0].get();
  auto fill = [&] { return bar->fillRect->GetComponent<engine::Graphic>()->color; };
  struct Case {
    double at;  // seconds since the customer came
    Color colour;
    bool full;
  };
  // The wait starts at -1: the bar stays full for the first second; yellow below 0.6 T left, red
  // below T / 2.6.
  const Case cases[] = {
      {0.5, kGreen, true}, {1.0 + T - 0.6 * T - 0.1, kGreen, false},
      {1.0 + T - 0.6 * T + 0.1, kYellow, false}, {1.0 + T - T / 2.6 - 0.1, kYellow, false},
      {1.0 + T - T / 2.6 + 0.1, kRed, false},
  };
  // With T = 10 yellow begins at 1 + 10 - 6 = 5 s and red at 11 - 3.85 = 7.15 s, so the cases fall
  // at 0.5, 4.9, 5.1, 7.05 and 7.25 s. They must stay in rising order, because each pass steps
  // only the difference from the last.
  double now = 0;
  for (const auto& c : cases) {
    StepSeconds(c.at - now);
    now = c.at;
    EXPECT_TRUE(Same(fill(), c.colour)) << "at " << c.at << " s";
    EXPECT_EQ(bar->value >= bar->maxValue, c.full) << "at " << c.at << " s";
  }
  MarketItems* waiting = Wanted(0);
  // Steps on to 10.95 s after the customer came, 0.05 s short of the full 11 s.
  StepSeconds(1.0 + T - 0.05 - now);
  EXPECT_EQ(Wanted(0), waiting) << "still waiting just before T + 1 s";
  // Gone within a few frames of running out (each frame a coin toss decides).
  int frames = 0;
  // The timer counts up, and a replacement throws it back to -1, so a value under 0.5 means that
  // the customer has gone. The limit of 120 frames ends the loop if that never happens.
  while (Market()->boxTimers[0] > 0.5f && frames < 120) {
    Step();
    ++frames;
  }
  EXPECT_LT(frames, 120);
  EXPECT_LT(Market()->boxTimers[0], 0.0f) << "a new customer's patience has begun";
}

TEST_F(ShopTest, PauseAndTheTutorialStopPatienceTheFlightAndTheClock) {
  struct Case {
    const char* what;
    bool tutorial;
  };
  // The pause menu and the tutorial stop the game by different routes but must have the same
  // effect, so both go through the same checks. The tutorial needs no tap to appear: it opens by
  // itself one second in, inside the 1.1 s stepped below.
  for (const Case c : {Case{"pause", false}, Case{"tutorial", true}}) {
    SCOPED_TRACE(c.what);
    // Each case on a save of its own: a served order commits, the seen tutorial with it.
    std::filesystem::remove_all(dataDir);
    MakeWorld();
    OpenShop(!c.tutorial);
    StepSeconds(1.1);
    if (!c.tutorial) {
      TapItem(Wanted(0));  // a flight under way
      Tap("Canvas/Hud/PauseButton");
      EXPECT_TRUE(Shown("Canvas/PausePanel"));
    } else {
      EXPECT_TRUE(Shown("Canvas/TutorialPanel"));
    }
    EXPECT_EQ(world->time.timeScale, 0);
    const float left = Clock()->timeValue, waited = Market()->boxTimers[1];
    engine::Vec3 flying{};
    // Only the pause case has served an item. In the tutorial case nothing has been tapped, so the
    // position is read and compared only when there is a clicked item.
    if (auto* item = Market()->_clickedItem.get()) flying = item->itemPos->transform().position();
    StepSeconds(3);
    // Exact equality is meant here: with the time scale at 0 the values must not move at all, not
    // even by one frame.
    EXPECT_EQ(Clock()->timeValue, left);
    EXPECT_EQ(Market()->boxTimers[1], waited);
    if (auto* item = Market()->_clickedItem.get()) {
      EXPECT_EQ(item->itemPos->transform().position(), flying);
    }
    if (c.tutorial)
      Tap("Canvas/TutorialPanel/OkButton");
    else
      Tap("Canvas/PausePanel/ResumeButton");
    EXPECT_EQ(world->time.timeScale, 1);
    StepSeconds(1);
    // One second has been stepped since the resume, and the 0.1 s of slack allows for frame
    // rounding. The clock counts down while the patience timer counts up, hence the opposite
    // signs.
    EXPECT_LT(Clock()->timeValue, left - 0.9f);
    EXPECT_GT(Market()->boxTimers[1], waited + 0.9f);
  }
}

TEST_F(ShopTest, EscapeOpensAndClosesThePauseMenuAndClosesTheTutorial) {
  OpenShop(false);
  StepSeconds(1.1);
  ASSERT_TRUE(Shown("Canvas/TutorialPanel"));
  // With the tutorial open, the key closes it and does not bring up the pause menu. Only the next
  // press, with nothing open, pauses the game, and "Back" does the same as "Escape".
  Key("Escape");
  EXPECT_FALSE(Shown("Canvas/TutorialPanel"));
  EXPECT_EQ(world->time.timeScale, 1);
  Key("Back");
  EXPECT_TRUE(Shown("Canvas/PausePanel"));
  EXPECT_EQ(world->time.timeScale, 0);
  Key("Escape");
  EXPECT_FALSE(Shown("Canvas/PausePanel"));
  EXPECT_EQ(world->time.timeScale, 1);
}

TEST_F(ShopTest, TheTutorialShowsOnTheFirstVisitOnly) {
  OpenShop(false);
  StepSeconds(0.9);
  EXPECT_FALSE(Shown("Canvas/TutorialPanel")) << "it opens one second in";
  StepSeconds(0.2);
  EXPECT_TRUE(Shown("Canvas/TutorialPanel"));
  Tap("Canvas/TutorialPanel/OkButton");
  EXPECT_FALSE(Shown("Canvas/TutorialPanel"));
  // Quitting commits the store, and the new world then opens the same data directory, so this is a
  // second visit with the first one's save.
  world->Quit();
  MakeWorld();
  OpenShop(false);
  StepSeconds(2);
  EXPECT_FALSE(Shown("Canvas/TutorialPanel"));
  EXPECT_EQ(world->store.GetInt("Torvan_TutorialShown"), 1);
}

// Part seconds are cut off, not rounded: 65.9 gives "01 : 05" and 59.99 gives "00 : 59". Anything
// below zero reads as zero. The result has Latin digits, whereas the clock on screen shows Persian
// ones.
TEST(ShiftClockText, MinutesAndSecondsNeverNegative) {
  struct Case {
    float left;
    const char* text;
  };
  for (const Case c : {Case{65, "01 : 05"}, Case{65.9f, "01 : 05"}, Case{120, "02 : 00"}, Case{59.99f, "00 : 59"},
                       Case{0, "00 : 00"}, Case{-3, "00 : 00"}, Case{600, "10 : 00"}})
    EXPECT_EQ(Timer::FormatTime(c.left), c.text) << c.left;
}

TEST_F(ShopTest, TheLastSecondsTickTheBellRingsOnceAndTheResultPageOpensTwoSecondsLater) {
  OpenShop();
  // The ticking belongs to the last ten seconds. From 10.5 s, the first step leaves 10.1 s and the
  // second 9.9 s, one on each side of the limit.
  Clock()->timeValue = 10.5f;
  auto* tick = Clock()->TickTickSoundEffect.get();
  auto* bell = Clock()->BellSoundEffect.get();
  StepSeconds(0.4);
  EXPECT_FALSE(Clock()->isTicking);
  StepSeconds(0.2);
  EXPECT_TRUE(Clock()->isTicking);
  EXPECT_TRUE(tick->isPlaying());
  EXPECT_TRUE(Clock()->animator->GetBool("LastSeconds"));
  while (!Clock()->isBelling) Step();
  EXPECT_EQ(Clock()->timerText->text, "۰۰ : ۰۰");
  EXPECT_FALSE(Clock()->animator->GetBool("LastSeconds"));
  EXPECT_TRUE(bell->isPlaying());
  EXPECT_FALSE(tick->isPlaying()) << "the bell ends the ticking";
  StepSeconds(1.0);
  // A bell started again on every frame would still report that it is playing, but its position
  // would stay near zero. After one second the position must be close to one second.
  EXPECT_GT(bell->time(), 0.9f) << "rung once, not restarted every frame";
  // This brings the time since the bell to 1.9 s, and the 0.15 s after it to 2.05 s, so the page
  // has to open between the two.
  StepSeconds(0.9);
  EXPECT_FALSE(Shown("Canvas/ResultPage"));
  StepSeconds(0.15);
  EXPECT_TRUE(Shown("Canvas/ResultPage"));
  EXPECT_FALSE(Shown("Canvas/CustomersPanel"));
  EXPECT_EQ(Clock()->timerText->text, "۰۰ : ۰۰");
}

TEST_F(ShopTest, APauseBetweenTheBellAndTheResultPageDelaysIt) {
  OpenShop();
  // The bell rings after 0.1 s, so about 0.9 s of the two-second wait is over when the pause
  // begins. If the five paused seconds counted, the page would be up at once on resuming; instead
  // the remaining 1.1 s must still run.
  Clock()->timeValue = 0.1f;
  StepSeconds(1);
  Tap("Canvas/Hud/PauseButton");
  StepSeconds(5);
  Tap("Canvas/PausePanel/ResumeButton");
  EXPECT_FALSE(Shown("Canvas/ResultPage"));
  StepSeconds(1.1);
  EXPECT_TRUE(Shown("Canvas/ResultPage"));
}

TEST_F(ShopTest, TheWalletIsPaidOnceWhicheverWayTheShiftEnds) {
  struct Case {
    const char* how;
    int serves;
  };
  for (const Case c : {Case{"clock", 0}, Case{"clock", 3}, Case{"end of day", 2}, Case{"menu", 1}}) {
    SCOPED_TRACE(std::string(c.how) + ", " + std::to_string(c.serves) + " serves");
    MakeWorld();
    CoinManager::SetCoins(world->store, 500);
    CoinManager::SetInitialCoin(world->store, true);  // past the first start's grant
    OpenShop();
    StepSeconds(1);
    // Wanted(0) is read again on each pass because every serve gives box 0 a new order. Three
    // serves at 10 coins make 30, so the wallet should end at 530.
    for (int i = 0; i < c.serves; ++i) TapItem(Wanted(0));
    const int earned = 10 * c.serves;
    EXPECT_EQ(ShiftCoins(), earned);
    if (std::string(c.how) == "clock") {
      Clock()->timeValue = 0.5f;
      // Half a second of clock and two seconds of wait after the bell make 2.5 s, so three seconds
      // are enough to reach the page.
      StepSeconds(3);
      ASSERT_TRUE(Shown("Canvas/ResultPage"));
      EXPECT_EQ(Result()->coinText->text, PersianNumber(earned));
      // The end of day and the page itself asked again: no second payment.
      Pause()->EndDay();
      Result()->ResultPage();
      StepSeconds(3);
    } else if (std::string(c.how) == "end of day") {
      Tap("Canvas/Hud/PauseButton");
      Tap("Canvas/PausePanel/EndDayButton");
      EXPECT_TRUE(Shown("Canvas/ResultPage"));
      EXPECT_FALSE(Shown("Canvas/PausePanel"));
      EXPECT_EQ(Result()->coinText->text, PersianNumber(earned));
      EXPECT_EQ(world->time.timeScale, 0) << "the day ended from the pause menu";
      EXPECT_FALSE(Clock()->isCounting);
    } else {
      Tap("Canvas/Hud/PauseButton");
      // Leaving for the menu skips the result page, yet the shift's coins must still reach the
      // wallet: one serve makes 510.
      Tap("Canvas/PausePanel/HomeButton");
      Step();
      EXPECT_TRUE(world->IsSceneLoaded("Menu"));
    }
    EXPECT_EQ(Wallet(), 500 + earned);
    // Reads the database file itself, since the wallet in memory would look right even if the
    // payment had not been committed.
    EXPECT_EQ(SavedIntIn(dataDir / "kavel.db", SavedState::kCoins), 500 + earned) << "the payment is committed";
  }
}

// A shift cut off before its result page (the process killed, or quit by the system) keeps every
// served order: the count is committed as it grows, and the next start pays it, once, whether it
// opens the menu or goes straight back to the shop.
TEST_F(ShopTest, AShiftCutOffMidwayIsPaidOnceAtTheNextStart) {
  struct Case {
    bool killed;        // killed outright (nothing committed at the end) or quit
    const char* next;   // the scene the next start opens
  };
  for (const Case c : {Case{true, "Menu"}, Case{false, "Menu"}, Case{true, "Torvan"}}) {
    SCOPED_TRACE(std::string(c.killed ? "killed" : "quit") + ", then " + c.next);
    std::filesystem::remove_all(dataDir);
    MakeWorld();
    CoinManager::SetCoins(world->store, 500);
    CoinManager::SetInitialCoin(world->store, true);  // past the first start's grant
    OpenShop();
    StepSeconds(1);
    for (int i = 0; i < 3; ++i) TapItem(Wanted(0));
    ASSERT_EQ(ShiftCoins(), 30);
    if (!c.killed) world->Quit();
    world.reset();  // the store closes without saving what is not committed
    EXPECT_EQ(SavedIntIn(dataDir / "kavel.db", SavedState::kGameplayCoins), 30) << "each serve is committed";
    EXPECT_EQ(SavedIntIn(dataDir / "kavel.db", SavedState::kCoins), 500) << "not paid before the next start";
    // The first start pays the 30 coins left over, giving 530. The second finds the same save and
    // must add nothing, or the wallet would show 560.
    for (int start = 0; start < 2; ++start) {
      MakeWorld();
      if (std::string(c.next) == "Torvan") {
        OpenShop();
        EXPECT_EQ(ShiftCoins(), 0) << "the new shift counts from zero";
      } else {
        ASSERT_TRUE(world->LoadSceneNow("Menu").empty());
        Step();
        EXPECT_EQ(world->Find("MenuCanvas/CoinDisplay/CoinText")->GetComponent<engine::Text>()->text, PersianNumber(530));
      }
      EXPECT_EQ(Wallet(), 530) << "start " << start;
      // The world is dropped without quitting, so nothing is saved at this point. Finding 530 in
      // the file shows that the payment was committed when it was made.
      world.reset();
      EXPECT_EQ(SavedIntIn(dataDir / "kavel.db", SavedState::kCoins), 530) << "the payment is committed, once";
    }
  }
}

TEST_F(ShopTest, ServesAfterTheResultPageRaiseTheShopCountButNotThePageOrTheWallet) {
  CoinManager::SetCoins(world->store, 100);
  OpenShop();
  StepSeconds(1);
  TapItem(Wanted(0));
  Result()->ResultPage();
  // Calls the market's click handler directly, now that the result page is up. The shop's own
  // count goes on to 20, while the page keeps the 10 it was opened with and the wallet stays at
  // 100 + 10.
  Market()->OnClickItem(Wanted(1));
  EXPECT_EQ(ShiftCoins(), 20);
  EXPECT_EQ(world->Find("Canvas/Hud/Coins/Count")->GetComponent<engine::Text>()->text, "۲۰");
  EXPECT_EQ(Result()->coinText->text, "۱۰");
  EXPECT_EQ(Wallet(), 110);
}

TEST_F(ShopTest, TheReturnControlFadesAndLoadsTheTownOneAndAHalfSecondsLater) {
  SavedState::WriteFlag(world->store, SavedState::kFirstDialogue, true);
  SavedState::WriteFlag(world->store, SavedState::kIsFirstTime, true);
  OpenShop();
  Tap("Canvas/Hud/PauseButton");
  Tap("Canvas/PausePanel/EndDayButton");
  Tap("Canvas/ResultPage/ReturnButton");
  // Ending the day from the pause menu left the time scale at 0, and the return control has to set
  // it running again.
  EXPECT_EQ(world->time.timeScale, 1);
  EXPECT_TRUE(Shown("Canvas/BlackScreen"));
  // 1.35 s is just short of the one and a half seconds and the 0.2 s below goes past it. Until
  // then the shop must stay loaded behind the black screen.
  StepSeconds(1.35);
  EXPECT_FALSE(world->IsSceneLoaded("GamePlay"));
  EXPECT_TRUE(world->IsSceneLoaded("Torvan"));
  StepSeconds(0.2);
  EXPECT_TRUE(world->IsSceneLoaded("GamePlay"));
  EXPECT_FALSE(world->IsSceneLoaded("Torvan"));
}

TEST_F(ShopTest, EveryNewShiftCountsFromZero) {
  // Stands for a count left in the save by an earlier shift, which must not show up in the new
  // one.
  world->store.SetInt(SavedState::kGameplayCoins, 340);
  OpenShop();
  EXPECT_EQ(ShiftCoins(), 0);
  EXPECT_EQ(world->Find("Canvas/Hud/Coins/Count")->GetComponent<engine::Text>()->text, "۰");
}

TEST_F(ShopTest, ADayEndedBeforeTheTutorialOpensGoesBackToTheTownWithoutIt) {
  OpenShop(false);
  Tap("Canvas/Hud/PauseButton");
  Tap("Canvas/PausePanel/EndDayButton");
  Tap("Canvas/ResultPage/ReturnButton");
  // Long enough to pass both the one-second mark at which the tutorial would open and the 1.5 s of
  // the fade. The tutorial must stay shut although the shop is still loaded when its moment comes.
  StepSeconds(1.6);
  EXPECT_FALSE(Shown("Canvas/TutorialPanel"));
  EXPECT_TRUE(world->IsSceneLoaded("GamePlay"));
  EXPECT_EQ(world->store.GetInt("Torvan_TutorialShown"), 0) << "still to be seen on the next visit";
}

TEST_F(ShopTest, GoingToTheBackgroundMidShiftPausesItAndComingBackLeavesThePauseMenuUp) {
  OpenShop();
  StepSeconds(5);
  float left = Clock()->timeValue;
  Send({engine::InputEvent::Type::Pause, {}, {}});
  EXPECT_TRUE(Shown("Canvas/PausePanel"));
  EXPECT_EQ(world->time.timeScale, 0);
  // The resume event alone must not restart the game. The three seconds stepped after it would
  // show on the clock if it did.
  Send({engine::InputEvent::Type::Resume, {}, {}});
  StepSeconds(3);
  EXPECT_TRUE(Shown("Canvas/PausePanel")) << "the player comes back to the pause menu";
  EXPECT_FLOAT_EQ(Clock()->timeValue, left) << "the clock stood still";
  Tap("Canvas/PausePanel/ResumeButton");
  StepSeconds(1);
  EXPECT_LT(Clock()->timeValue, left);
  // Once the day is over, a trip to the background leaves the result page alone.
  Tap("Canvas/Hud/PauseButton");
  Tap("Canvas/PausePanel/EndDayButton");
  StepSeconds(1);
  Send({engine::InputEvent::Type::Pause, {}, {}});
  EXPECT_FALSE(Shown("Canvas/PausePanel"));
}

TEST_F(ShopTest, EveryServedCopyLandsInItsBoxEvenWhenServesComeQuickly) {
  OpenShop();
  StepSeconds(1);
  // Each item is noted before its tap, because the tap changes what Wanted(0) returns. The market
  // has a single _clickedItem, so a quick second serve takes its place while the first copy is
  // still flying, and that first copy must land all the same.
  std::vector<MarketItems*> served;
  for (int i = 0; i < 3; ++i) {
    served.push_back(Wanted(0));
    TapItem(Wanted(0));
  }
  for (auto* item : served) EXPECT_TRUE(item->oneSprite->gameObject()->activeSelf() || item == served.back());
  // Two seconds are ample for a flight, so a copy still active after them has been left behind in
  // the air.
  StepSeconds(2);
  for (auto* item : served) EXPECT_FALSE(item->oneSprite->gameObject()->activeSelf()) << item->mainName << " still in the air";
}
