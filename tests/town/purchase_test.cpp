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

// Each kind of follow-up of a purchase, reached with the player's taps (the dialogue-only quest
// with the black page follows its dialogue the same way, unpaid): what the player sees right
// after the accept tap (or the dialogue's last line) and once the purchase fade, if any, is over.
TEST_F(TownTest, EachKindOfPurchaseIsFollowedByItsOwnSequel) {
  using After = Zemo_QuestManager::AfterPurchase;
  struct Case {
    const char* name;
    After kind;
    bool paid;            // bought at the quest panel (else a dialogue-only quest)
    bool fades;           // the town fades to black at once
    bool dialogueAtOnce;  // the after-buy dialogue starts at once
    bool completes;       // tapping through the after-buy dialogue completes the quest (the cafe's
                          // after the way back to the street)
  };
  const Case cases[] = {
      {"after-buy dialogue", After::kDialogue, true, false, true, true},
      {"after-buy call", After::kCall, true, false, true, false},
      {"black page", After::kBlackPage, true, true, false, true},
      {"cafe", After::kCafe, true, true, false, true},
      {"dialogue-only black page", After::kBlackPage, false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dataDir);
    MakeWorld();
    // The story's database belongs to the world: read again in each new one.
    const auto& quests = StoryDatabase::Get(*world).Quests();
    int index = -1;
    for (size_t i = 0; i < quests.size() && index < 0; ++i) {
      const Zemo_QuestData& q = *quests[i];
      const bool paid = q.coinRequirement > 0 && !q.isAtHome && !q.isGoingToWork && (q.isAtCafe || !q.isOnlyDialogue);
      const bool dialogueOnly = q.isOnlyDialogue && !q.isAtCafe && !q.isAtHome && !q.isGoingToWork;
      if ((c.paid ? paid : dialogueOnly) && Zemo_QuestManager::AfterPurchaseOf(q) == c.kind)
        index = static_cast<int>(i);
    }
    ASSERT_GE(index, 0) << "the story has such a quest";
    SaveAt(index);
    world->store.SetInt(SavedState::kCoins, 5000);
    LoadTown();
    const Zemo_QuestData* quest = Quests()->currentQuest;
    ASSERT_TRUE(quest);
    const std::string firstAfterBuyLine = quest->afterBuyDialogues.front()->dialogueDetails.front().dialogueText;
    Player()->transform().SetPosition({quest->questPos.x + 1, -5.74f, 0});
    StepSeconds(3);
    Tap(PointOf("QuestPoint"));
    TapThroughDialogue();
    if (c.paid) {
      Step();
      ASSERT_TRUE(Quests()->questPanel->gameObject()->activeSelf()) << "the offer shows";
      Tap("UI/QuestPanel/AcceptButton");
    }
    EXPECT_EQ(world->store.GetInt(SavedState::kCoins), 5000 - (c.paid ? quest->coinRequirement : 0));
    EXPECT_EQ(Town()->blackScreen->gameObject()->activeSelf(), c.fades);
    EXPECT_EQ(Dialogue()->isDialogueActive, c.dialogueAtOnce);
    if (c.dialogueAtOnce) {
      EXPECT_EQ(ShownLine(), firstAfterBuyLine);
    }
    StepSeconds(Town()->fadeDuration + 0.2);
    if (c.fades) {
      EXPECT_FALSE(Town()->blackScreen->gameObject()->activeSelf()) << "the fade is over";
      ASSERT_TRUE(Dialogue()->isDialogueActive) << "the after-buy dialogue follows the fade";
      EXPECT_EQ(ShownLine(), firstAfterBuyLine);
    }
    if (c.kind == After::kCafe) {
      EXPECT_TRUE(Quests()->questPoint->carsCamera->activeSelf()) << "in the cafe";
    }
    TapThroughDialogue();
    StepSeconds(2);
    EXPECT_EQ(Quests()->currentQuestIndex, c.completes ? index + 1 : index);
  }
}
