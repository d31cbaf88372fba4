// Paying for a quest and leaving the game before what follows the purchase has ended.

#include "tests/town/town_fixture.h"

// Quest purchases are played through the quest panel, and both the running store and the saved
// values are checked. One test rebuilds the world after the payment and accepts the same quest
// again; the other plants a paid mark for a different quest and expects the full price to be
// taken.
TEST_F(TownTest, AQuestPaidForBeforeTheGameWasLeftIsNotChargedAgain) {
  for (int quest : {1, 3, 5}) {
    SCOPED_TRACE(quest);
    std::filesystem::remove_all(dataDir);
    MakeWorld();
    SaveAt(quest);
    LoadTown();
    const int price = Quests()->currentQuest->coinRequirement;
    // The extra 50 is what remains after paying, and being below the price it makes a second
    // charge noticeable.
    world->store.SetInt(SavedState::kCoins, price + 50);
    Quests()->questPanel->ShowQuestWindow(Quests()->currentQuest);
    TapThroughDialogue();
    Step();
    Tap("UI/QuestPanel/AcceptButton");
    ASSERT_EQ(world->store.GetInt(SavedState::kCoins), 50);

    // The process dies during the after-buy dialogue: nothing is committed after the payment.
    MakeWorld();
    EXPECT_EQ(SavedInt(SavedState::kCoins), 50) << "the payment was committed at once";
    LoadTown();
    ASSERT_EQ(Quests()->currentQuestIndex, quest) << "the quest starts again";
    Quests()->questPanel->ShowQuestWindow(Quests()->currentQuest);
    TapThroughDialogue();
    Step();
    ASSERT_TRUE(Quests()->questPanel->gameObject()->activeSelf()) << "offered although the balance is below the price";
    Tap("UI/QuestPanel/AcceptButton");
    EXPECT_EQ(world->store.GetInt(SavedState::kCoins), 50) << "not charged again";
    // At most 40 rounds of half a second, so a quest that never advances fails below instead of
    // looping forever.
    for (int i = 0; i < 40 && Quests()->currentQuestIndex == quest; ++i) {
      TapThroughDialogue();
      StepSeconds(0.5);
    }
    EXPECT_EQ(Quests()->currentQuestIndex, quest + 1) << "what follows the purchase completes the quest";
    EXPECT_EQ(SavedInt(SavedState::kCoins), 50);
  }
}

TEST_F(TownTest, TheMarkOfAnEarlierQuestDoesNotMakeTheCurrentOneFree) {
  SaveAt(3);
  // The mark names quest 1 while quest 3 is current, so accepting must take the coins down to 0
  // and move the mark to 3.
  world->store.SetInt(SavedState::kPaidQuestIndex, 1);
  LoadTown();
  const int price = Quests()->currentQuest->coinRequirement;
  world->store.SetInt(SavedState::kCoins, price);
  Quests()->questPanel->ShowQuestWindow(Quests()->currentQuest);
  TapThroughDialogue();
  Step();
  Tap("UI/QuestPanel/AcceptButton");
  EXPECT_EQ(world->store.GetInt(SavedState::kCoins), 0);
  EXPECT_EQ(SavedInt(SavedState::kPaidQuestIndex), 3);
}
