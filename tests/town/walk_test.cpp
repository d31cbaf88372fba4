// Walking the street and taking quests on the real town, through the on-screen buttons and taps.

#include "town_fixture.h"

#include "engine/render.h"
#include "engine/skeleton/skeleton_animation.h"

namespace {
// Scene path of the walk-right button, as Press and Release take it: names joined by slashes from
// the scene's root object down.
const char* kRight = "UI/Controls/Bottom/Movement/RightButton";
}  // namespace

// Runs the same press, release, press sequence with two gaps around the half-second limit, then
// compares how far one second carries the player in each. Both ways have to be measured before the
// ratio checks at the end mean anything.
TEST_F(TownTest, TwoPressesWithinHalfASecondRunAndSlowerOnesWalk) {
  struct Case {
    double gap;
    bool runs;
  } cases[] = {{0.3, true}, {0.6, false}};
  float covered[2] = {};  // a second's way, running and walking
  for (const auto& c : cases) {
    // The save is written before the scene loads, because the town takes its current quest from
    // the store when it starts.
    SaveAt(1);
    LoadTown();
    Press(kRight);
    Release(kRight);
    // The two frames taken off stand for the first press and its release, so the gap runs from
    // press to press: 0.3 s leaves a wait of about 0.267 s.
    StepSeconds(c.gap - 2 * kFrame);
    Press(kRight);
    Step(3);
    EXPECT_EQ(Player()->isRunning, c.runs) << c.gap;
    EXPECT_EQ(Player()->_animator->GetBool("run"), c.runs);
    // Measured only once the second press has taken effect, so the distance holds nothing of the
    // first short press or the wait.
    float before = PlayerX();
    StepSeconds(1);
    EXPECT_GT(PlayerX(), before + 3.5f) << "moving right";
    // Slot 0 holds the run and slot 1 the walk, whatever the order of the cases.
    covered[c.runs ? 0 : 1] = PlayerX() - before;
    Release(kRight);
    EXPECT_FALSE(Player()->isRunning) << "running lasts until the button is released";
    // Builds a new world, so the next case starts with no button history. Pointers into the old
    // world are dead after this; Player() looks the component up afresh on each call.
    Restart();
  }
  // A run is felt as one: between 1.6 and 2 times the walk.
  EXPECT_GE(covered[0], 1.6f * covered[1]) << "run " << covered[0] << ", walk " << covered[1];
  // With a walk of 4 units in the second, the run has to cover between 6.4 and 8.
  EXPECT_LE(covered[0], 2.0f * covered[1]) << "run " << covered[0] << ", walk " << covered[1];
}

// Sends the player to x = 500, far past the limit, and counts the callbacks. An auto-move that
// waited for the exact target would never finish, since the player is held at _rightPlayer.
TEST_F(TownTest, AnAutoMoveBeyondTheRightLimitEndsThereAndCallsBackOnce) {
  SaveAt(1);
  LoadTown();
  int calls = 0;
  Town()->GoTargetPos({500, -5.74f, 0}, [&] { ++calls; });
  // Long enough both to reach the limit and to show up a callback that repeats on later frames.
  StepSeconds(15);
  EXPECT_NEAR(PlayerX(), Player()->_rightPlayer, 0.25f);
  EXPECT_EQ(calls, 1);
  // Asking again where the player already stands still calls back, once.
  Town()->GoTargetPos({Player()->_rightPlayer, -5.74f, 0}, [&] { ++calls; });
  Step(2);
  // One call from the first move plus one from the second; 3 or more would mean that arrival is
  // reported again on a later frame.
  EXPECT_EQ(calls, 2);
}

TEST_F(TownTest, TheCameraKeepsItsRightEdgeAtTheStreetsEnd) {
  SaveAt(1);
  LoadTown();
  // Half a unit short of the player's own limit, where a camera centred on him would show what
  // lies past the end of the street.
  Player()->transform().SetPosition({Player()->_rightPlayer - 0.5f, -5.74f, 0});
  StepSeconds(4);
  auto* cam = Town()->mainCamera.get();
  // The camera's right edge is compared, not its centre, since the limit applies to what is
  // visible.
  EXPECT_NEAR(cam->GetRight().x, cam->_rightLimit, 1e-3);
  // Following and clamping move the camera in the street's plane; its depth has to stay as it was.
  EXPECT_EQ(cam->transform().position().z, -10);
}

namespace {
// Picks quests whose whole purchase happens at the quest point: no home, cafe or work scene, a
// price above zero, and no ring after buying. A refusal dialogue is required because the payment
// test reads its first line. It is a plain function so that it fits the function pointer
// QuestIndexOf takes; that returns the first match, or -1 if there is none.
bool IsPaidAtTheQuestPoint(const Zemo_QuestData& q) {
  return !q.isOnlyDialogue && !q.isAtHome && !q.isAtCafe && !q.isGoingToWork && q.coinRequirement > 0 &&
         !q.dontHaveEnoughCoinDialogues.empty() && !q.ringingAfterBuy;
}
}  // namespace

// Splits a tap into its press and its release to look at the state in between: the press starts
// the move, and the following frame finds the player already close enough and ends it. Three units
// away counts as arrived, so he must not be shifted onto the marker.
TEST_F(TownTest, TappingTheQuestPointNearbyArrivesOnTheNextFrame) {
  int paid = QuestIndexOf(IsPaidAtTheQuestPoint);
  ASSERT_GE(paid, 0) << "the story has a paid quest";
  SaveAt(paid);
  LoadTown();
  float qx = Quests()->currentQuest->questPos.x;
  Player()->transform().SetPosition({qx + 3.0f, -5.74f, 0});
  StepSeconds(3);  // the camera catches up
  // High on the marker, clear of the movement buttons.
  auto at = world->ActiveCamera()->WorldToScreen(Quests()->questPoint->transform().position() + engine::Vec3{0, 4.5f, 0});
  // Sent without Tap, because Tap would leave no chance to read isMoving between press and
  // release.
  Send({engine::InputEvent::Type::PointerDown, at, {}});
  EXPECT_TRUE(Quests()->questPoint->isMoving);
  EXPECT_FALSE(Dialogue()->isDialogueActive);
  Send({engine::InputEvent::Type::PointerUp, at, {}});
  EXPECT_FALSE(Quests()->questPoint->isMoving);
  EXPECT_TRUE(Dialogue()->isDialogueActive) << "arrived: the quest's first dialogue plays";
  // Still 3 units to the right of the marker, where the test put him.
  EXPECT_NEAR(PlayerX(), qx + 3.0f, 1e-3) << "without walking";
}

// Covers both sides of the price limit. With a price of 50, the first pass holds 50 coins and must
// end at 0; the second holds 49 and must keep all 49.
TEST_F(TownTest, PayingExactlyTheBalanceBuysAndOneCoinShortRefuses) {
  int paid = QuestIndexOf(IsPaidAtTheQuestPoint);
  ASSERT_GE(paid, 0);
  for (int shortBy : {0, 1}) {
    SCOPED_TRACE(shortBy);
    // The pass before may have moved the save on to a later quest, so each pass writes the
    // starting point again.
    SaveAt(paid);
    LoadTown();
    int price = Quests()->currentQuest->coinRequirement;
    // Set after loading, since the price is known only once the current quest is there.
    world->store.SetInt(SavedState::kCoins, price - shortBy);
    // Opens the offer directly, leaving out the walk and the tap on the quest point, which have
    // tests of their own.
    Quests()->questPanel->ShowQuestWindow(Quests()->currentQuest);
    TapThroughDialogue();  // the offer comes after the quest's first dialogue, whatever the balance
    ASSERT_TRUE(Quests()->questPanel->gameObject()->activeSelf());
    // Gives the panel a frame of its own, so the tap that closed the dialogue and the tap on
    // accept are kept apart.
    Step();
    Tap("UI/QuestPanel/AcceptButton");
    EXPECT_FALSE(Quests()->questPanel->gameObject()->activeSelf());
    if (shortBy == 0) {
      EXPECT_TRUE(Town()->BuyAudioSource->isPlaying());
      EXPECT_EQ(world->store.GetInt(SavedState::kCoins), 0);
      // What comes next depends on the quest picked from the story, either a dialogue or the black
      // screen, so either one passes.
      EXPECT_TRUE(Dialogue()->isDialogueActive || Town()->blackScreen->gameObject()->activeSelf())
          << "what follows the purchase starts";
    } else {
      EXPECT_FALSE(Town()->BuyAudioSource->isPlaying());
      // A refused purchase takes nothing, not even the part that could be paid.
      EXPECT_EQ(world->store.GetInt(SavedState::kCoins), price - 1);
      ASSERT_TRUE(Dialogue()->isDialogueActive);
      EXPECT_EQ(ShownLine(),
                Quests()->currentQuest->dontHaveEnoughCoinDialogues.front()->dialogueDetails.front().dialogueText);
      TapThroughDialogue();
      EXPECT_EQ(Quests()->currentQuestIndex, paid) << "the quest stays current";
    }
    Restart();
  }
}

// Follows a home quest through its stages: first dialogue, switch to the home camera, second
// dialogue, switch back, and only then the advance to the next quest. The index is read both
// before and after the return to pin down that order.
TEST_F(TownTest, AHomeQuestPlaysBothDialoguesAndCompletesAfterTheViewReturns) {
  // The first dialogue list must not be empty, or there would be nothing to tap through before the
  // home view. A lambda without captures converts to the function pointer QuestIndexOf expects.
  int home = QuestIndexOf([](const Zemo_QuestData& q) { return q.isAtHome && !q.beforeBuyDialogues.empty(); });
  ASSERT_GE(home, 0);
  SaveAt(home);
  LoadTown();
  auto* qp = Quests()->questPoint.get();
  Player()->transform().SetPosition({Quests()->currentQuest->questPos.x, -5.74f, 0});
  Step();
  // Calls the handler directly, so the test depends neither on where the marker is on screen nor
  // on what lies over it.
  qp->OnClick();
  Step();
  ASSERT_TRUE(Dialogue()->isDialogueActive);
  TapThroughDialogue();
  // Covers the change of view; the checks that follow need the home camera to be on already.
  StepSeconds(2.1);
  EXPECT_TRUE(qp->agahiCamera->activeSelf()) << "the home view";
  EXPECT_FALSE(qp->mainCamera->activeSelf());
  ASSERT_TRUE(Dialogue()->isDialogueActive) << "the after-buy dialogue at home";
  TapThroughDialogue();
  // The last line has been read but the street is not back yet, so the quest must not have
  // advanced.
  EXPECT_EQ(Quests()->currentQuestIndex, home);
  StepSeconds(1.6);
  EXPECT_TRUE(qp->mainCamera->activeSelf());
  EXPECT_FALSE(qp->agahiCamera->activeSelf());
  EXPECT_EQ(Quests()->currentQuestIndex, home + 1);
  // SavedInt reads the database file itself and not the running world's store, so this proves that
  // the advance has reached the disk.
  EXPECT_EQ(SavedInt(SavedState::kCurrentQuestIndex), home + 1);
}

// Here the advance is written at the start of the dialogue, unlike the home quest, which waits
// until the view is back. Quitting in the middle of this dialogue therefore finds the next quest
// in the save.
TEST_F(TownTest, AWorkQuestIsSavedAsCompletedWhileItsDialogueStillPlays) {
  int work = QuestIndexOf([](const Zemo_QuestData& q) { return q.isGoingToWork && !q.isAtHome && !q.isAtCafe; });
  ASSERT_GE(work, 0);
  SaveAt(work);
  LoadTown();
  Player()->transform().SetPosition({Quests()->currentQuest->questPos.x, -5.74f, 0});
  Step();
  Quests()->questPoint->OnClick();
  Step();
  EXPECT_TRUE(Dialogue()->isDialogueActive);
  EXPECT_EQ(SavedInt(SavedState::kCurrentQuestIndex), work + 1);
}

// Leaves the trigger and returns while it rings, then checks that one ring leads to one dialogue
// and one advance. Entering a second time must neither restart the ring nor queue another
// dialogue.
TEST_F(TownTest, ARingingTriggerRingsOnceEvenWhenThePlayerLeavesAndComesBack) {
  int ringing = -1;
  // Pairs of quest index and the index of the trigger that belongs to it. The loop takes the first
  // pair whose quest has isRinging set, so the test keeps working if the story changes which of
  // them ring.
  const int triggerQuests[][2] = {{6, 3}, {8, 4}, {13, 5}, {15, 6}, {17, 7}, {22, 8}, {26, 9}};
  int trigger = -1;
  for (const auto& tq : triggerQuests)
    if (StoryDatabase::Get(*world).Quests()[static_cast<size_t>(tq[0])]->isRinging) {
      ringing = tq[0];
      trigger = tq[1];
      break;
    }
  ASSERT_GE(ringing, 0) << "the story has a ringing trigger quest";
  SaveAt(ringing);
  LoadTown();
  auto* t = Zemo_DialogueTriggerManager::Instance->TriggerAt(trigger);
  float tx = t->transform().position().x;
  // The waits below are thirds of the clip's real length, so they still fit if the sound is
  // replaced.
  double ring = Dialogue()->ringingClip.get()->length();
  Player()->transform().SetPosition({tx, -5.74f, 0});
  Step(2);
  EXPECT_TRUE(Dialogue()->ringingAudioSource->isPlaying());
  EXPECT_TRUE(t->isInCoroutine);
  // Twenty units puts him well away from the trigger.
  Player()->transform().SetPosition({tx + 20, -5.74f, 0});
  StepSeconds(ring / 3);
  Player()->transform().SetPosition({tx, -5.74f, 0});
  // With a clip of 3 s, he is away for 1 s and back for 1 s, which makes 2 s of ringing and no
  // dialogue yet.
  StepSeconds(ring / 3);
  EXPECT_FALSE(Dialogue()->isDialogueActive);
  // The last third plus a small margin, about 3.1 s in all for a 3 s clip. A ring started again on
  // his return would still have about a second to go, and the next check would fail.
  StepSeconds(ring / 3 + 0.1);
  ASSERT_TRUE(Dialogue()->isDialogueActive) << "the dialogue follows the ring";
  TapThroughDialogue();
  EXPECT_EQ(Quests()->currentQuestIndex, ringing + 1) << "one advance";
}

// Brackets the delay before leaving: no movement 1.1 s after the advance, movement to the left by
// 1.4 s.
TEST_F(TownTest, LeavingCharactersSetOffAFewMomentsAfterTheAdvance) {
  int leaving = QuestIndexOf([](const Zemo_QuestData& q) { return q.isLeavingLeft && !q.spawnedCharacters.empty(); });
  ASSERT_GE(leaving, 0);
  SaveAt(leaving);
  LoadTown();
  auto* cm = Zemo_CharacterManager::Instance;
  // Must hold before front() is called, which is undefined on an empty vector.
  ASSERT_FALSE(cm->_spawnedCharacter.empty());
  auto* c = cm->_spawnedCharacter.front().get();
  float x0 = c->transform().position().x;
  Quests()->NextQuest();
  StepSeconds(1.1);
  EXPECT_NEAR(c->transform().position().x, x0, 1e-4) << "still standing";
  StepSeconds(0.3);
  EXPECT_LT(c->transform().position().x, x0);
  EXPECT_TRUE(c->animator->GetBool("walk"));
  // Half a turn about the vertical axis makes the character face left, the way it walks.
  EXPECT_FLOAT_EQ(c->transform().rotationY(), 180);
}

// The follower is fetched before NextQuest, while it is still in the spawned list, and the pointer
// is used afterwards to watch it.
TEST_F(TownTest, AFollowerRunsWhenThePlayerRuns) {
  int following = QuestIndexOf([](const Zemo_QuestData& q) { return q.isFollowing && !q.spawnedCharacters.empty(); });
  ASSERT_GE(following, 0);
  SaveAt(following);
  LoadTown();
  auto* cm = Zemo_CharacterManager::Instance;
  auto* c = cm->_spawnedCharacter.front().get();
  Quests()->NextQuest();
  // Ten units of distance give the follower a reason to move.
  Player()->transform().SetPosition({c->transform().position().x + 10, -5.74f, 0});
  Step();
  EXPECT_TRUE(c->animator->GetBool("walk"));
  // Sets the flag directly instead of pressing a button twice. The follower reads the player's
  // state, so one frame is enough to change its gait.
  Player()->isRunning = true;
  Step();
  EXPECT_TRUE(c->animator->GetBool("run"));
  // Walk and run exclude each other; both set at once would leave the animator with two gaits to
  // choose from.
  EXPECT_FALSE(c->animator->GetBool("walk"));
}

// Checks that the comparison is strict: at activeDistance exactly nothing happens, and 0.01 closer
// it fires.
TEST_F(TownTest, ATriggerFiresOnlyCloserThanItsDistance) {
  SaveAt(0);
  world->store.SetInt(SavedState::kCurrentIndex, 0);
  LoadTown();
  auto* t = Zemo_DialogueTriggerManager::Instance->TriggerAt(0);
  ASSERT_TRUE(t->gameObject()->activeInHierarchy());
  engine::Vec3 at = t->transform().position();
  // Takes y and z from the trigger itself, so the whole distance lies along x and equals
  // activeDistance.
  Player()->transform().SetPosition({at.x + t->activeDistance, at.y, at.z});
  Step(2);
  EXPECT_FALSE(Dialogue()->isDialogueActive) << "exactly at the distance";
  Player()->transform().SetPosition({at.x + t->activeDistance - 0.01f, at.y, at.z});
  Step();
  EXPECT_TRUE(Dialogue()->isDialogueActive);
  EXPECT_FALSE(t->gameObject()->activeSelf()) << "a fired trigger hides";
  TapThroughDialogue();
  // The quest advances from 0 to 1 when the trigger's dialogue ends.
  EXPECT_EQ(Quests()->currentQuestIndex, 1);
}

// Needs a quest with at least two characters, since with one there would be no "together" to
// check.
TEST_F(TownTest, VanishingCharactersGoTogetherOnceOneIsFarFromThePlayer) {
  int vanishing = QuestIndexOf([](const Zemo_QuestData& q) {
    return q.isBecomingDestroy && q.spawnedCharacters.size() >= 2;
  });
  ASSERT_GE(vanishing, 0);
  SaveAt(vanishing);
  LoadTown();
  auto* cm = Zemo_CharacterManager::Instance;
  // A copy of the references, because the manager's own list changes with the quest. A Ref tests
  // false once its object has been destroyed, which is how the loops below see the characters go.
  std::vector<engine::Ref<Zemo_CharacterBehaviour>> theirs = cm->_spawnedCharacter;
  Player()->transform().SetPosition({theirs.front()->transform().position().x, -5.74f, 0});
  Quests()->NextQuest();
  Step();
  for (auto& c : theirs) EXPECT_TRUE(c) << "still there while the player is near";
  float x = theirs.front()->transform().position().x;
  // One unit past the limit, measured from the first character; the others must go with it even if
  // they stand nearer to the player.
  Player()->transform().SetPosition({x + cm->maxDistance + 1, -5.74f, 0});
  Step(2);
  for (auto& c : theirs) EXPECT_FALSE(c) << "all gone in the same frame";
  // The manager must drop its entries too, and not keep references to destroyed characters.
  EXPECT_TRUE(cm->_previousCharacter.empty());
}

// Checks the arrow's size as a function of distance first, then which side it shows on, and last
// the exact edge of the view.
TEST_F(TownTest, AnArrowPointsToAQuestOutOfViewAndGrowsAsThePlayerNears) {
  SaveAt(1);
  LoadTown();
  auto* pointer = Zemo_QuestPointerShower::Instance;
  ASSERT_NE(pointer, nullptr);
  struct Case {
    float distance;
    float size;
  } sizes[] = {{0, pointer->maxSize}, {pointer->maxDistance, pointer->minSize},
               {pointer->maxDistance * 2, pointer->minSize},
               {pointer->maxDistance / 2, (pointer->maxSize + pointer->minSize) / 2}};
  // The size falls in a straight line from maxSize at distance 0 to minSize at maxDistance and
  // stays there beyond it. With sizes 2 and 1, half of maxDistance gives 1.5.
  for (const auto& c : sizes) EXPECT_NEAR(pointer->SizeFor(c.distance), c.size, 1e-5) << c.distance;

  float qx = Quests()->currentQuest->questPos.x;
  auto* cam = Town()->mainCamera.get();
  // The camera stands still where it is put when the player is far from the street's ends.
  Player()->transform().SetPosition({qx - 30, -5.74f, 0});
  StepSeconds(3);
  EXPECT_TRUE(pointer->rightCircle->gameObject()->activeSelf());
  EXPECT_FALSE(pointer->leftCircle->gameObject()->activeSelf());
  Player()->transform().SetPosition({qx + 30, -5.74f, 0});
  StepSeconds(3);
  EXPECT_TRUE(pointer->leftCircle->gameObject()->activeSelf());
  EXPECT_FALSE(pointer->rightCircle->gameObject()->activeSelf());
  // A target exactly at the right edge is on screen.
  Player()->transform().SetPosition({qx, -5.74f, 0});
  StepSeconds(3);
  // Stops the camera from following, or the next frame would pull it off the position set by hand
  // below.
  cam->_smoothFactor = 0;
  // Half a view width left of the target, so the right edge of the view falls exactly on qx.
  cam->transform().SetPosition({qx - cam->_width / 2, cam->transform().position().y, -10});
  Step();
  EXPECT_FALSE(pointer->rightCircle->gameObject()->activeSelf());
  EXPECT_FALSE(pointer->leftCircle->gameObject()->activeSelf());
  // Moves the view 0.01 further left, which leaves the target just outside and brings the right
  // arrow back.
  cam->transform().SetPosition({qx - cam->_width / 2 - 0.01f, cam->transform().position().y, -10});
  Step();
  EXPECT_TRUE(pointer->rightCircle->gameObject()->activeSelf());
  EXPECT_FALSE(pointer->rightGameplayShown()) << "no delivery arrow before quest 3";
}

// Plays two visits: the first from introduction to hire, the second an hour later to collect the
// earnings. Each delay is checked from both sides, with nothing shown before it and the dialogue
// or panel shown after it.
TEST_F(TownTest, TheApprenticeIntroducesHimselfIsHiredAndLaterHandsOverHisCoins) {
  SaveAt(4);
  LoadTown();
  auto* point = world->Find("Places/ShagerdPoint");
  ASSERT_TRUE(point->activeInHierarchy()) << "the apprentice's place shows from quest 3 on";
  // One unit away counts as arrived, so no walk time mixes with the delays measured below.
  Player()->transform().SetPosition({point->transform().position().x + 1, -5.74f, 0});
  Step();
  point->GetComponent<ClickablePoint_Shagerd>()->OnClick();
  Step();  // arrives at once: the introduction follows 0.3 s later
  EXPECT_FALSE(Dialogue()->isDialogueActive);
  StepSeconds(0.35);
  ASSERT_TRUE(Dialogue()->isDialogueActive);
  TapThroughDialogue();
  auto* panel = world->Find("UI/ShagerdPanel");
  EXPECT_FALSE(panel->activeSelf());
  StepSeconds(0.35);
  ASSERT_TRUE(panel->activeSelf()) << "the hiring panel opens 0.3 s after the introduction";
  // One frame between the panel's opening and the tap on it.
  Step();
  Tap("UI/ShagerdPanel/VIP");
  EXPECT_TRUE(panel->activeSelf()) << "the hire is confirmed on the panel first";
  StepSeconds(ShagerdPanel::kConfirmSeconds + 0.1);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(world->store.GetString(SavedState::kShagerdType), "VIP");
  EXPECT_TRUE(world->Find("UI/ShagerdPanel/VIP/Hired")->activeSelf());
  EXPECT_FALSE(world->Find("UI/ShagerdPanel/Normal/Hired")->activeSelf()) << "only the hired kind says so";

  // An hour later the town is entered again: the apprentice greets and hands over 3600 coins.
  world->clock.Advance(3600);
  Restart();
  // Restart builds its world with the clock back at 10:00, so the later hour has to be set after
  // it and before the town loads.
  world->clock.SetStart({2026, 12, 22, 11, 0, 0});
  LoadTown();
  // Read after loading and before the greeting, so the difference holds just what the greeting
  // hands over.
  int before = world->store.GetInt(SavedState::kCoins);
  // Looked up again, because the earlier pointer belonged to the world that Restart destroyed.
  point = world->Find("Places/ShagerdPoint");
  Player()->transform().SetPosition({point->transform().position().x, -5.74f, 0});
  Step();
  point->GetComponent<ClickablePoint_Shagerd>()->OnClick();
  // A single frame is enough here: the greeting has no 0.3 s wait as the introduction does.
  Step();
  ASSERT_TRUE(Dialogue()->isDialogueActive) << "the greeting";
  TapThroughDialogue();
  EXPECT_EQ(world->store.GetInt(SavedState::kCoins), before + 3600);
  EXPECT_TRUE(Town()->shagerdActivePanel->activeSelf());
  // The amount 3600 in Persian digits with the Persian thousands separator.
  EXPECT_EQ(Town()->collectedCoinText->text, "۳٬۶۰۰");
}

// Goes through the whole cycle: refused without orders, filled at the crate, three paid
// deliveries, then refused again.
TEST_F(TownTest, DeliveriesNeedOrdersFromTheCrateAndPayTwentyCoinsEach) {
  SaveAt(4);
  LoadTown();
  auto* street = NewGameplay::Instance;
  ASSERT_NE(street, nullptr);
  auto* capacity = street->gameplayCapacity.get();
  auto* marker = Town()->gameplayPoint.get();
  ASSERT_TRUE(marker->activeInHierarchy()) << "a target is placed when the town starts past quest 2";
  world->store.SetInt(SavedState::kCoins, 0);
  // Reads the marker's position anew on each call, so a delivery goes to wherever the target
  // stands at that moment.
  auto deliver = [&] {
    Player()->transform().SetPosition({marker->transform().position().x, -5.74f, 0});
    Step();
    marker->GetComponent<ClickablePoint_GamePlay>()->OnClick();
    Step(2);
  };
  deliver();
  EXPECT_TRUE(capacity->panelEmpty->activeSelf()) << "the capacity starts empty";
  EXPECT_EQ(world->store.GetInt(SavedState::kCoins), 0);
  // The notice closes by itself; it has to be gone here so that the last check sees a new one.
  StepSeconds(1.6);
  EXPECT_FALSE(capacity->panelEmpty->activeSelf());

  auto* crate = world->Find("Places/RefreshPoint");
  Player()->transform().SetPosition({crate->transform().position().x, -5.74f, 0});
  Step();
  crate->GetComponent<ClickablePoint_RefreshPoints>()->OnClick();
  Step(2);
  for (auto& c : capacity->fullCircles) EXPECT_TRUE(c->activeSelf());

  for (int order = 0; order < 3; ++order) {
    deliver();
    StepSeconds(0.6);
    // The balance began at 0, so the three rounds must give 20, 40 and 60.
    EXPECT_EQ(world->store.GetInt(SavedState::kCoins), 20 * (order + 1));
    EXPECT_EQ(capacity->currentIndex, order + 1) << "circles are used from the first";
  }
  EXPECT_TRUE(capacity->AreAllObjectsInactive());
  deliver();
  EXPECT_TRUE(capacity->panelEmpty->activeSelf());
  // The fourth attempt finds no order left and pays nothing, so the total stays at 60.
  EXPECT_EQ(world->store.GetInt(SavedState::kCoins), 60);
}

// Repeats the draw forty times, so a rule that holds merely by luck is likely to be caught. The
// player does not move, which keeps the distance condition the same throughout.
TEST_F(TownTest, PasserByTargetsNeverRepeatTheirSpotNorStandNextToThePlayer) {
  SaveAt(4);
  LoadTown();
  auto* street = NewGameplay::Instance;
  engine::GameObject* previous = nullptr;
  for (int i = 0; i < 40; ++i) {
    street->SpawnAber();
    auto* spot = street->lastAberSpawnPos.get();
    ASSERT_NE(spot, nullptr);
    // Compares object identity with the spot just before. Using a spot again after another one in
    // between is allowed.
    EXPECT_NE(spot, previous);
    EXPECT_GE(engine::Vec3::Distance(spot->transform().position(), Player()->transform().position()),
              street->distanceFromPlayer);
    previous = spot;
  }
}

// Visits the three boards in one running town, so each round must also clean up after itself: its
// panel closed and the notice gone before the next board is tried.
TEST_F(TownTest, APromotionBoardOpensItsPanelAndTheStorePageOfItsGame) {
  SaveAt(4);
  LoadTown();
  struct Case {
    const char* point;
    const char* panel;
    const char* page;
  } cases[] = {{"Places/DornikPoint", "UI/DornikPanel", "https://cafebazaar.ir/app/ir.kavelstudio.dornik"},
               {"Places/MelvraPoint", "UI/MelvraPanel", "https://cafebazaar.ir/app/ir.kavelstudio.melvra"},
               {"Places/KarvoPoint", "UI/KarvoPanel", "https://cafebazaar.ir/app/ir.kavelstudio.karvo"}};
  for (const auto& c : cases) {
    auto* point = world->Find(c.point);
    Player()->transform().SetPosition({point->transform().position().x + 2, -5.74f, 0});
    Step();
    point->GetComponent<PromoPoint>()->OnClick();
    Step();
    auto* panel = world->Find(c.panel);
    EXPECT_FALSE(panel->activeSelf()) << c.panel;
    StepSeconds(0.55);
    ASSERT_TRUE(panel->activeSelf()) << c.panel << " opens half a second after arrival";
    Step();
    // Emptied before the tap, so the comparison sees the address of this board alone.
    world->openedUrls.clear();
    Tap(std::string(c.panel) + "/StoreButton");
    EXPECT_EQ(world->openedUrls, (std::vector<std::string>{c.page}));
    // Headless nothing takes the address: the player is told so.
    EXPECT_TRUE(world->Find("UI/NoBrowser")->activeInHierarchy());
    Tap(std::string(c.panel) + "/CloseButton");
    EXPECT_FALSE(panel->activeSelf());
    // Waits for the notice to disappear; otherwise the next round could pass on the one left over
    // from this round.
    StepSeconds(4.5);
    EXPECT_FALSE(world->Find("UI/NoBrowser")->activeInHierarchy());
  }
}

TEST_F(TownTest, APageThatOpensNeedsNoWord) {
  SaveAt(4);
  LoadTown();
  // Stands in for the system's browser: returning true reports that the address was taken, so the
  // notice must stay hidden.
  world->openUrl = [](const std::string&) { return true; };
  world->Find("Promo/Urls")->GetComponent<OpenURL_Manager>()->Dornik_URL();
  Step();
  EXPECT_FALSE(world->Find("UI/NoBrowser")->activeInHierarchy());
}

// Watches one walker through his standing time, his start and a pause, then counts the visible
// cars.
TEST_F(TownTest, PassersByAndCarsCrossTheStreetOneAtATime) {
  SaveAt(4);
  LoadTown();
  auto* people = AberManager::Instance;
  auto* cars = CarManager::Instance;
  ASSERT_TRUE(people && cars);
  auto* walker = people->selectedCharacter.get();
  ASSERT_NE(walker, nullptr);
  EXPECT_NE(people->lastAber, 0) << "the first crossing avoids the first entry";
  float x0 = walker->transform().position().x;
  // Together with the next wait this brackets the start: still standing after 2.4 s, on his way by
  // 2.9 s.
  StepSeconds(2.4);
  EXPECT_FLOAT_EQ(walker->transform().position().x, x0) << "stands for the first seconds";
  StepSeconds(0.5);
  EXPECT_NE(walker->transform().position().x, x0);
  EXPECT_TRUE(walker->animator->GetBool("walk"));
  // Zero time scale pauses the game while frames keep coming; 120 of them are two seconds of real
  // time.
  world->time.timeScale = 0;
  float held = walker->transform().position().x;
  Step(120);
  world->time.timeScale = 1;
  Step();
  // Allows two frames of walking, since speed / 30 is twice speed / 60. At speed 3 that is 0.1
  // units, while catching up on the paused two seconds would move him 6.
  EXPECT_NEAR(walker->transform().position().x, held, walker->aberSpeed / 30) << "a pause does not make him jump";
  int shown = 0;
  for (auto& c : cars->carTransform) shown += c->gameObject()->activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, 1) << "one car at a time";
}

// Checks the quests on either side of the suitcase stretch first, then plays quests 26 and 27 and
// the change back to the ordinary player at 28.
TEST_F(TownTest, TheSuitcaseCarrierIsThePlayerDuringTheSuitcaseQuestsOnly) {
  const char* kCarrierLeft = "UI/Controls/Bottom/ChamedanControls/LeftButton";
  for (int quest : {25, 28}) {
    SaveAt(quest);
    LoadTown();
    EXPECT_FALSE(world->Find("PlayerChamedan")->activeSelf()) << quest << ": no carrier in the street";
    EXPECT_TRUE(world->Find("Player")->activeSelf()) << quest;
    Restart();
  }
  // Quest 26: the carrier walks on his own buttons and rings trigger 9 on the way.
  SaveAt(26);
  LoadTown();
  auto* carrier = world->Find("PlayerChamedan");
  auto* ordinary = world->Find("Player");
  ASSERT_TRUE(carrier->activeSelf());
  EXPECT_FALSE(ordinary->activeSelf()) << "one Kavel in the street";
  // The town's playerMovement must point at the carrier, since the other systems reach the player
  // through it.
  EXPECT_EQ(Player(), carrier->GetComponent<PlayerMovement>());
  StepSeconds(2);
  float x0 = carrier->transform().position().x;
  Press(kCarrierLeft);
  StepSeconds(1.5);
  Release(kCarrierLeft);
  EXPECT_LT(carrier->transform().position().x, x0 - 0.5f);
  EXPECT_TRUE(Dialogue()->ringingAudioSource->isPlaying()) << "trigger 9 rings for the carrier";
  Restart();

  // Quest 27: the quest point walks the carrier, turned toward it; the ordinary player stays put.
  SaveAt(27);
  // Enough coins for this quest's purchase, which the test needs in order to reach quest 28.
  world->store.SetInt(SavedState::kCoins, 5000);
  LoadTown();
  carrier = world->Find("PlayerChamedan");
  ordinary = world->Find("Player");
  float ordinaryX = ordinary->transform().position().x;
  float qx = Quests()->currentQuest->questPos.x;
  // Seven units is out of arrival range, so the tap has to make him walk.
  carrier->transform().SetPosition({qx + 7, -5.74f, 0});
  StepSeconds(3);
  Tap("QuestPoint");
  StepSeconds(0.5);
  EXPECT_LT(carrier->transform().position().x, qx + 6.5f) << "the carrier is walked";
  EXPECT_FLOAT_EQ(carrier->transform().rotationY(), 180);
  StepSeconds(1.5);
  // He stops within arrival range of the quest point and not on top of it, hence the 3.2 units and
  // a small allowance for rounding.
  EXPECT_LE(std::fabs(carrier->transform().position().x - qx), 3.2f + 1e-3f);
  EXPECT_FLOAT_EQ(ordinary->transform().position().x, ordinaryX);
  TapThroughDialogue();
  ASSERT_TRUE(Quests()->questPanel->gameObject()->activeSelf());
  Step();
  Tap("UI/QuestPanel/AcceptButton");
  TapThroughDialogue();
  ASSERT_EQ(Quests()->currentQuestIndex, 28);
  // The ordinary player takes over where the carrier stands, and the carrier leaves.
  EXPECT_FALSE(carrier->activeSelf());
  ASSERT_TRUE(ordinary->activeSelf());
  // The carrier is inactive by now, but his transform still holds the place where he stopped.
  EXPECT_NEAR(ordinary->transform().position().x, carrier->transform().position().x, 1e-3);
  EXPECT_EQ(Player(), ordinary->GetComponent<PlayerMovement>());
  EXPECT_TRUE(world->Find("UI/Controls/Bottom/Movement")->activeSelf());
  EXPECT_FALSE(world->Find("UI/Controls/Bottom/ChamedanControls")->activeSelf());
}

// The keys must obey the same conditions as the on-screen buttons: no walking during the opening
// ring or a dialogue, and the suitcase carrier included.
TEST_F(TownTest, KeysWalkOnlyWhenTheWalkButtonsCouldBePressed) {
  struct Case {
    const char* what;
    int quest;  // -1: a new install, during the opening ring (first: nothing is saved yet)
    bool dialogue;
    const char* key;
    bool walks;
  } cases[] = {{"the opening ring", -1, false, "Left", false}, {"the street", 1, false, "Left", true},
               {"the street, D", 1, false, "D", true},         {"a dialogue", 1, true, "Right", false},
               {"a dialogue, A", 1, true, "A", false},         {"the suitcase carrier", 27, false, "A", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.quest >= 0) SaveAt(c.quest);
    LoadTown();
    // Starts a dialogue without any quest, with a callback that does nothing, so that just the
    // effect of an open dialogue is tested.
    if (c.dialogue) Dialogue()->StartDialogue({StoryDatabase::Get(*world).Dialogue(*world, "first_dialogue")}, [] {});
    StepSeconds(0.5);  // the controls have slid in or out
    float x0 = PlayerX();
    Send({engine::InputEvent::Type::KeyDown, {}, c.key});
    StepSeconds(1);
    Send({engine::InputEvent::Type::KeyUp, {}, c.key});
    // Two units separates walking from standing: an ordinary walk covers more than 3.5 in a
    // second.
    EXPECT_EQ(std::fabs(PlayerX() - x0) > 2, c.walks) << PlayerX() - x0;
    if (c.quest < 0) {
      EXPECT_TRUE(Dialogue()->ringingAudioSource->isPlaying()) << "still ringing";
    }
    float x1 = PlayerX();
    Step(3);
    EXPECT_NEAR(PlayerX(), x1, 1e-4) << "the release stops him";
    Restart();
  }
}

// Looks at the animation after each frame of an automatic walk, so even a single frame of sliding
// in the idle pose fails.
TEST_F(TownTest, APlaceThatWalksThePlayerToItselfPlaysTheWalkOnEveryFrame) {
  struct Case {
    const char* place;
    // A function for each place, because isMoving belongs to a different component type in each of
    // them.
    bool (*walking)(engine::GameObject*);
  } cases[] = {
      {"QuestPoint", [](engine::GameObject* o) { return o->GetComponent<Zemo_QuestPoint>()->isMoving; }},
      {"Places/GameplayPoint",
       [](engine::GameObject* o) { return o->GetComponent<ClickablePoint_GamePlay>()->isMoving; }},
      {"Places/ShagerdPoint",
       [](engine::GameObject* o) { return o->GetComponent<ClickablePoint_Shagerd>()->isMoving; }},
      {"Places/MelvraPoint", [](engine::GameObject* o) { return o->GetComponent<PromoPoint>()->isMoving; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.place);
    SaveAt(4);
    world->store.SetInt(SavedState::kCurrentIndex, 1);  // no trigger on the way
    LoadTown();
    auto* place = world->Find(c.place);
    ASSERT_TRUE(place->activeInHierarchy());
    Player()->transform().SetPosition({place->transform().position().x + 7, -5.74f, 0});
    StepSeconds(3);
    auto& look = world->Find("Player/Look")->GetComponent<engine::SkeletonAnimation>()->GetSkeleton();
    // Starting from idle proves that the walk seen later was caused by the tap.
    ASSERT_EQ(look.CurrentAnimation(0), "idle");
    Tap(c.place);
    int frames = 0;
    // Stops after 300 frames, five seconds, in case the place never reports arrival; the counter
    // also advances on the frames skipped below.
    for (float x = PlayerX(); c.walking(place) && frames < 300; ++frames) {
      Step();
      // Frames in which he did not move, such as the one on which he arrives, may show another
      // pose.
      if (PlayerX() == x) continue;
      x = PlayerX();
      ASSERT_EQ(look.CurrentAnimation(0), "walk") << "frame " << frames;
    }
    // Guards against passing with nothing checked, as would happen if the player arrived at once.
    EXPECT_GT(frames, 30) << "a walk of several frames";
    Restart();
  }
}

// The quest point is hidden while the apprentice speaks, and the tap aimed at it must not break
// off the introduction, the hiring panel after it, or the marker's return.
TEST_F(TownTest, TheQuestPointCannotBeTappedDuringTheApprenticesDialogue) {
  SaveAt(9);
  LoadTown();
  auto* point = world->Find("Places/ShagerdPoint");
  Player()->transform().SetPosition({point->transform().position().x - 2.5f, -5.74f, 0});
  StepSeconds(3);
  Tap("Places/ShagerdPoint");
  // Past the 0.3 s that come before the introduction.
  StepSeconds(0.4);
  ASSERT_TRUE(Dialogue()->isDialogueActive) << "the apprentice introduces himself";
  EXPECT_FALSE(Quests()->questPoint->gameObject()->activeSelf());
  Tap("QuestPoint");
  StepSeconds(1.5);
  TapThroughDialogue();
  StepSeconds(0.35);
  EXPECT_TRUE(world->Find("UI/ShagerdPanel")->activeSelf()) << "the hiring panel follows the introduction";
  EXPECT_TRUE(Quests()->questPoint->gameObject()->activeSelf());
}

// Starts one quest early, so the order circles have to appear through the advance itself and not
// through the loading of a later save.
TEST_F(TownTest, TheOrderCirclesShowOnTheAdvanceToQuestThree) {
  SaveAt(2);
  world->store.SetInt(SavedState::kCurrentIndex, 1);
  LoadTown();
  auto* capacity = NewGameplay::Instance->gameplayCapacity.get();
  EXPECT_FALSE(capacity->gameObject()->activeInHierarchy());
  auto* trigger = Zemo_DialogueTriggerManager::Instance->TriggerAt(1);
  Player()->transform().SetPosition({trigger->transform().position().x, -5.74f, 0});
  // The ring plays to its end first; the extra 0.2 s leaves room for the dialogue to start.
  StepSeconds(Dialogue()->ringingClip.get()->length() + 0.2);
  ASSERT_TRUE(Dialogue()->isDialogueActive);
  TapThroughDialogue();
  ASSERT_EQ(Quests()->currentQuestIndex, 3);
  EXPECT_TRUE(capacity->gameObject()->activeInHierarchy());
  Step();
  // The tutorial opened by the advance has to be closed before taps can reach the street.
  Tap("UI/GameplayTutorial/OkButton");
  // With no order in hand, a walk to the delivery point says so.
  auto* marker = Town()->gameplayPoint.get();
  Player()->transform().SetPosition({marker->transform().position().x + 2, -5.74f, 0});
  StepSeconds(3);
  Tap("Places/GameplayPoint");
  Step();
  EXPECT_TRUE(capacity->panelEmpty->activeInHierarchy());
}

// The stored kind decides whether he is hired, and the stored moment decides only what he has
// earned. An unreadable or empty moment costs the coins but not the hire, while an unknown kind
// counts as not hired.
TEST_F(TownTest, AHiredApprenticeStaysHiredWhateverHisStoredMoment) {
  struct Case {
    const char* type;
    const char* moment;
    bool hired;
  } cases[] = {{"Normal", "yesterday noon", true}, {"VIP", "", true}, {"Normal", "2026-12-22 09:00:00", true},
               {"Chief", "2026-12-22 09:00:00", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " since \"" << c.moment << "\"");
    SaveAt(4);
    world->store.SetString(SavedState::kShagerdType, c.type);
    world->store.SetString(SavedState::kLastExitTime, c.moment);
    world->store.SetInt(SavedState::kCoins, 100);
    // The readable moment has 19 characters, as in "2026-12-22 09:00:00", and "yesterday noon" has
    // 14, so the length is enough to tell these cases apart. The world's clock starts at 10:00, an
    // hour later, which gives 100 + 3600 coins.
    bool counts = c.hired && std::string(c.moment).size() == 19;
    LoadTown();
    auto* point = world->Find("Places/ShagerdPoint");
    Player()->transform().SetPosition({point->transform().position().x - 2.5f, -5.74f, 0});
    StepSeconds(3);
    Tap("Places/ShagerdPoint");
    EXPECT_EQ(Dialogue()->isDialogueActive, c.hired) << "a hired apprentice greets at once";
    // The card of the kind he is says so, the other does not.
    EXPECT_EQ(world->Find("UI/ShagerdPanel/Normal/Hired")->activeSelf(), c.hired && std::string(c.type) == "Normal");
    EXPECT_EQ(world->Find("UI/ShagerdPanel/VIP/Hired")->activeSelf(), c.hired && std::string(c.type) == "VIP");
    // Gives the introduction of the unhired one time to start; for a hired one the greeting is
    // already showing.
    StepSeconds(0.35);
    TapThroughDialogue();
    StepSeconds(0.35);
    EXPECT_EQ(world->Find("UI/ShagerdPanel")->activeSelf(), !c.hired) << "only the unhired one asks to be hired";
    EXPECT_EQ(world->store.GetInt(SavedState::kCoins), counts ? 100 + 3600 : 100) << "an hour's coins, or none";
    Restart();
  }
}

// Four cases of a tap that could count twice: on the offer, on accept, on the quest point, and on
// the apprentice's place.
TEST_F(TownTest, ATapActsOnceAndADialogueIsNotStartedOverItself) {
  SaveAt(1);
  world->store.SetInt(SavedState::kCoins, 5000);
  LoadTown();
  const Zemo_QuestData* quest = Quests()->currentQuest;
  Player()->transform().SetPosition({quest->questPos.x + 1, -5.74f, 0});
  StepSeconds(3);
  // Taken as plain screen points, because the taps below must land there even while the button or
  // the marker is hidden under a dialogue.
  const engine::Vec2 accept = PointOf("UI/QuestPanel/AcceptButton"), questPoint = PointOf("QuestPoint");
  // Limited to 200 taps, so a dialogue that keeps restarting ends in a failed check and not in an
  // endless loop.
  auto tapThroughAt = [&](engine::Vec2 p) {
    for (int taps = 0; Dialogue()->isDialogueActive && taps < 200; ++taps) Tap(p);
  };
  // The tap that reads the last line before the offer does not also accept the offer shown under it.
  Tap(questPoint);
  ASSERT_TRUE(Dialogue()->isDialogueActive);
  tapThroughAt(accept);
  EXPECT_TRUE(Quests()->questPanel->gameObject()->activeSelf()) << "the offer waits for its own tap";
  EXPECT_EQ(world->store.GetInt(SavedState::kCoins), 5000);
  // A double tap on accept buys once and leaves the first line after the purchase showing.
  Step();
  Tap(accept);
  Tap(accept);
  // One price taken: a quest costing 50 leaves 4950, and a second purchase would leave 4900.
  EXPECT_EQ(world->store.GetInt(SavedState::kCoins), 5000 - quest->coinRequirement);
  EXPECT_EQ(ShownLine(), quest->afterBuyDialogues.front()->dialogueDetails.front().dialogueText);
  Restart();

  // Short of coins: the tap that reads the refusal's last line on the quest point does not take
  // the quest point again (which would play the quest's first dialogue once more).
  SaveAt(1);
  world->store.SetInt(SavedState::kCoins, 0);
  LoadTown();
  // The earlier pointer led into the old world's story data, so it is fetched again from the new
  // one.
  quest = Quests()->currentQuest;
  Player()->transform().SetPosition({quest->questPos.x + 1, -5.74f, 0});
  StepSeconds(3);
  Tap(questPoint);
  TapThroughDialogue();
  Step();
  Tap(accept);
  ASSERT_TRUE(Dialogue()->isDialogueActive) << "the refusal";
  tapThroughAt(questPoint);
  Step(3);
  EXPECT_FALSE(Dialogue()->isDialogueActive) << "no dialogue again";
  // A double tap on the quest point: the second press comes in the frame the dialogue starts.
  Send({engine::InputEvent::Type::PointerDown, questPoint, {}});
  // Both events go into a single frame, so the second press arrives in the very frame that handles
  // the release. Sending them one by one would spread them over two frames.
  world->Frame(kFrame, {{engine::InputEvent::Type::PointerUp, questPoint, {}},
                        {engine::InputEvent::Type::PointerDown, questPoint, {}}});
  Send({engine::InputEvent::Type::PointerUp, questPoint, {}});
  ASSERT_TRUE(Dialogue()->isDialogueActive);
  // Still the first line: the second press neither skipped it nor restarted anything.
  EXPECT_EQ(ShownLine(), quest->beforeBuyDialogues.front()->dialogueDetails.front().dialogueText);
  Restart();

  // A second tap on the apprentice's place does not start his introduction again over itself.
  SaveAt(4);
  LoadTown();
  auto* point = world->Find("Places/ShagerdPoint");
  Player()->transform().SetPosition({point->transform().position().x - 2.5f, -5.74f, 0});
  StepSeconds(3);
  Tap("Places/ShagerdPoint");
  StepSeconds(0.1);
  Tap("Places/ShagerdPoint");
  // The first tap is now more than 0.3 s old and the second is not, so a delay restarted by the
  // second tap would not have shown the dialogue yet.
  StepSeconds(0.25);
  ASSERT_TRUE(Dialogue()->isDialogueActive);
  std::string first = ShownLine();
  Tap(engine::Vec2{960, 300});
  ASSERT_NE(ShownLine(), first);
  std::string second = ShownLine();
  // Longer than the introduction's delay, so a second start still pending from the other tap would
  // show itself by putting the first line back.
  StepSeconds(0.5);
  EXPECT_EQ(ShownLine(), second) << "the introduction goes on where it is";
}

// The street has one depth order: the stall and the boards behind the people, the people behind
// the cars in the near lane.
TEST_F(TownTest, CarsInTheLaneDrawOverPeopleAndPeopleOverTheStall) {
  SaveAt(4);
  LoadTown();
  // Comparing the extremes covers all pairs: if the highest person is at 12 and the lowest car at
  // 20, no car can be drawn behind anyone.
  int highestPerson = 0, lowestCar = 1 << 30;
  for (auto* s : world->FindAll<engine::SkeletonAnimation>()) {
    // rfind with position 0 tests just the start of the name, which makes it a prefix check.
    const bool car = s->skeleton.name.rfind("car_", 0) == 0;
    if (car)
      lowestCar = std::min(lowestCar, s->sortingOrder);
    else if (s->skeleton.name.rfind("walk_", 0) == 0)
      highestPerson = std::max(highestPerson, s->sortingOrder);
  }
  const int stall = world->Find("Places/ShagerdPoint/Stall")->GetComponent<engine::SpriteRenderer>()->sortingOrder;
  EXPECT_LT(stall, highestPerson);
  EXPECT_GT(lowestCar, highestPerson);
  // The check above concerns the highest person only; this one makes sure that nobody is drawn
  // behind the stall.
  for (auto* s : world->FindAll<engine::SkeletonAnimation>()) {
    if (s->skeleton.name.rfind("walk_", 0) == 0) {
      EXPECT_GT(s->sortingOrder, stall) << s->skeleton.name;
    }
  }
}

// The home view covers the street: its walk buttons are put away there, and a press where they
// were (or the walk keys) moves nobody; out on the street they walk again.
TEST_F(TownTest, TheWalkButtonsAreAwayAtHomeAndWalkAgainOnTheStreet) {
  LoadTown();  // a new game opens at home
  // Waits up to ten seconds for the opening's dialogue and stops as soon as it shows.
  for (int i = 0; i < 600 && !Dialogue()->isDialogueActive; ++i) Step();
  TapThroughDialogue();
  StepSeconds(2);
  auto* home = world->Find("HomeView");
  ASSERT_TRUE(home->activeInHierarchy());
  const char* right = "UI/Controls/Bottom/Movement/RightButton";
  EXPECT_FALSE(world->Find(right)->activeInHierarchy());
  float x = PlayerX();
  Press(right);
  Step(60);
  Release(right);
  // The buttons being hidden does not stop the keys, so they are tried separately.
  Send({engine::InputEvent::Type::KeyDown, {}, "Right"});
  Step(60);
  Send({engine::InputEvent::Type::KeyUp, {}, "Right"});
  // Measured once after both attempts, so neither the press nor the key may have moved him.
  EXPECT_FLOAT_EQ(PlayerX(), x) << "nobody walks at home";
  Tap("HomeView/HomeUI/Group/GoOutButton");
  StepSeconds(3);
  ASSERT_FALSE(home->activeInHierarchy());
  EXPECT_TRUE(world->Find(right)->activeInHierarchy());
  // The same press as at home, now expected to work, which shows that the place made the
  // difference and not the input.
  Press(right);
  Step(60);
  Release(right);
  EXPECT_GT(PlayerX(), x + 1) << "the street's walk buttons walk";
}
