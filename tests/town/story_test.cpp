// The story's spine on the real town: a new game's opening, quest completion and saving, the
// fixed story events, the end of the story, and the menu's lock.

#include "town_fixture.h"

#include <nlohmann/json.hpp>

#include "town/Menu.h"
#include "story/DialogueHistory.h"
#include "engine/skeleton/skeleton_data.h"

// No save is made first, so the town starts as a new game. The expected wait is taken from the
// ringing clip itself, and the two waits bracket its end: 0.1 seconds before it no dialogue may be
// open, 0.1 seconds after it the opening must be. A clip of another length needs no change here.
TEST_F(TownTest, ANewGameRingsForTheClipsLengthThenPlaysTheOpening) {
  LoadTown();
  auto* ring = Dialogue()->ringingAudioSource.get();
  ASSERT_TRUE(ring && Dialogue()->ringingClip.get());
  double length = Dialogue()->ringingClip.get()->length();
  EXPECT_TRUE(ring->isPlaying());
  EXPECT_FALSE(Dialogue()->isDialogueActive);
  EXPECT_EQ(world->store.GetInt(SavedState::kFirstDialogue), 1) << "marked before the player hears it";
  StepSeconds(length - 0.1);
  EXPECT_FALSE(Dialogue()->isDialogueActive);
  EXPECT_TRUE(Dialogue()->ringingNotice->activeInHierarchy()) << "the wait says the phone rings";
  StepSeconds(0.2);
  ASSERT_TRUE(Dialogue()->isDialogueActive);
  EXPECT_FALSE(Dialogue()->ringingNotice->activeInHierarchy());
  const auto* opening = StoryDatabase::Get(*world).Dialogue(*world, "first_dialogue");
  ASSERT_TRUE(opening && !opening->dialogueDetails.empty());
  EXPECT_EQ(ShownLine(), opening->dialogueDetails.front().dialogueText);
  EXPECT_TRUE(Dialogue()->animator->GetBool("isOpen"));
  EXPECT_TRUE(Dialogue()->animator_UI->GetBool("Disappear"));
  int taps = TapThroughDialogue();
  // The first line shows without a tap, each tap moves on by one, and the tap on the last line
  // closes the box, so n lines take n taps.
  EXPECT_EQ(taps, static_cast<int>(opening->dialogueDetails.size()));
  EXPECT_TRUE(Dialogue()->MainMusic_Source->isPlaying()) << "the opening's end starts the town music";
  EXPECT_TRUE(Dialogue()->animator_UI->GetBool("Appear"));
}

TEST_F(TownTest, EachTapShowsOneLineAndTheLastTapRunsTheCallbackOnce) {
  SaveAt(1);
  LoadTown();
  Zemo_DialogueData three;
  three.name = "three";
  for (const char* text : {"یک", "دو", "سه"}) {
    DialogueDetails line;
    line.dialogueText = text;
    line.character = Character::Ghasem;
    three.dialogueDetails.push_back(line);
  }
  int calls = 0;
  // The dialogue is handed over by pointer and the callback captures calls by reference, so both
  // locals must outlive the dialogue. They do, because the third tap ends it within this test.
  Dialogue()->StartDialogue({&three}, [&] { ++calls; });
  EXPECT_EQ(ShownLine(), "یک");
  Tap(engine::Vec2{700, 400});
  EXPECT_EQ(ShownLine(), "دو");
  Tap(engine::Vec2{1800, 900});  // anywhere, buttons included
  EXPECT_EQ(ShownLine(), "سه");
  EXPECT_EQ(calls, 0);
  Tap(engine::Vec2{960, 540});
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(Dialogue()->isDialogueActive);
  Step(5);
  EXPECT_EQ(calls, 1);
}

TEST_F(TownTest, CompletingAQuestSavesTheIndexAndTheApprenticeClock) {
  SaveAt(0);
  LoadTown();
  ASSERT_EQ(Quests()->currentQuestIndex, 0);
  Quests()->NextQuest();
  EXPECT_EQ(SavedInt(SavedState::kCurrentQuestIndex), 1);
  // This is the moment the test world's clock starts at; no wait has been stepped since, so the
  // stamp must equal it to the second.
  EXPECT_EQ(world->store.GetString(SavedState::kLastExitTime), "2026-12-22 10:00:00");
}

TEST_F(TownTest, TheFirstEpisodeIsSavedCompleteBeforeQuestTwentyStarts) {
  SaveAt(19);
  LoadTown();
  // Checked as "not 1" so that a store without the key passes too. The 1 found after the step from
  // 19 to 20 must then come from NextQuest.
  EXPECT_NE(SavedInt(SavedState::kIsEpisodeOneCompleted), 1);
  // Watch the store at the moment quest 20's characters are spawned (inside StartQuest).
  Quests()->NextQuest();
  EXPECT_EQ(SavedInt(SavedState::kCurrentQuestIndex), 20);
  EXPECT_EQ(SavedInt(SavedState::kIsEpisodeOneCompleted), 1);
  EXPECT_TRUE(Quests()->isEpisodeOne_DONE);
}

TEST_F(TownTest, RestartsInsideStoryQuestsRepeatTheirEvents) {
  struct Case {
    // A row expects either a trigger or a player position: -1 switches off the trigger checks, and
    // NAN switches off the position check. NAN has to be tested with isnan, because it compares
    // unequal even to itself.
    int quest;
    int trigger;  // -1: none expected
    float playerX;
  } cases[] = {{13, 5, NAN}, {6, 3, NAN}, {24, -1, -188.35f}, {30, -1, -203.83f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.quest);
    // The saved trigger is put back to 0 before the load, so finding 5 for quest 13, or 3 for
    // quest 6, shows that the load itself raised the quest's event again.
    world->store.SetInt(SavedState::kCurrentIndex, 0);
    SaveAt(c.quest);
    LoadTown();
    if (c.trigger >= 0) {
      auto* t = Zemo_DialogueTriggerManager::Instance->TriggerAt(c.trigger);
      ASSERT_NE(t, nullptr);
      EXPECT_TRUE(t->gameObject()->activeInHierarchy());
      EXPECT_EQ(SavedInt(SavedState::kCurrentIndex), c.trigger);
    }
    if (!std::isnan(c.playerX)) {
      EXPECT_NEAR(Quests()->player->transform().position().x, c.playerX, 1e-3);
    }
    Restart();
  }
}

TEST_F(TownTest, TheTaxiStandsOnlyDuringQuestTwentyNine) {
  // The quests just before and just after 29 are tried as well, so a taxi that appears too early
  // or is never taken away fails.
  for (int quest : {28, 29, 30}) {
    SaveAt(quest);
    LoadTown();
    EXPECT_EQ(Town()->taxi->activeSelf(), quest == 29) << quest;
    Restart();
  }
}

TEST_F(TownTest, CompletingTheLastQuestEndsTheStoryAndReturnsToTheMenu) {
  // Quests are counted from 0, so with N quests the last index is N - 1. Finishing it stores N, an
  // index with no quest behind it, and the later load of the town must take that value as the end
  // of the story.
  int last = static_cast<int>(StoryDatabase::Get(*world).Quests().size()) - 1;
  SaveAt(last);
  LoadTown();
  Quests()->NextQuest();
  EXPECT_TRUE(Town()->endSplash->activeSelf());
  EXPECT_FALSE(Quests()->questPoint->gameObject()->activeSelf());
  EXPECT_TRUE(Dialogue()->animator->GetBool("isClose"));
  EXPECT_EQ(SavedInt(SavedState::kCurrentQuestIndex), last + 1);
  // The waits bracket four seconds from the end of the last quest: at 3.9 the town still shows its
  // end splash, at 4.1 the menu must be there.
  StepSeconds(3.9);
  EXPECT_FALSE(world->IsSceneLoaded("Menu"));
  StepSeconds(0.2);
  EXPECT_TRUE(world->IsSceneLoaded("Menu"));
  // The next start of the town shows the end state.
  LoadTown();
  EXPECT_TRUE(Quests()->End_questText->gameObject()->activeSelf());
  EXPECT_FALSE(Quests()->questShowerText->gameObject()->activeSelf());
  EXPECT_FALSE(Quests()->questPoint->gameObject()->activeSelf());
}

// The last quest played to its end from a save just before it, nothing else preset: walking to
// it, both its dialogues read with taps. The story is saved as ended, and the menu it returns to
// offers a new game.
TEST_F(TownTest, PlayingTheLastQuestToItsEndSavesTheStoryAsEnded) {
  const int last = static_cast<int>(StoryDatabase::Get(*world).Quests().size()) - 1;
  SaveAt(last);
  LoadTown();
  Tap("QuestPoint");
  // Walk, read, fade, read again, then the end's own wait before the menu: a bounded number of
  // game seconds, tapping whenever a line shows.
  for (int second = 0; second < 240 && !world->IsSceneLoaded("Menu"); ++second) {
    // Called once per game second whether or not a line is showing, so the loop needs no knowledge
    // of how long the walk or the fades take. It stops when the menu loads; the 240 turns keep a
    // quest that never ends from hanging the test.
    TapThroughDialogue();
    StepSeconds(1);
  }
  ASSERT_TRUE(world->IsSceneLoaded("Menu")) << "the last quest never ended";
  EXPECT_EQ(SavedInt(SavedState::kCurrentQuestIndex), last + 1);
  EXPECT_EQ(SavedInt(SavedState::kIsGameEnded), 1) << "the end is saved as ended";
  // The world is started again so that the menu's offer has to come from what was saved, not from
  // what the finished town still held in memory.
  Restart();
  ASSERT_TRUE(world->LoadSceneNow("Menu").empty());
  Step();
  EXPECT_TRUE(world->Find("MenuCanvas/NewGameButton")->activeSelf()) << "the menu offers a new game after the end";
}

TEST_F(TownTest, TheMenuUnlocksTheSecondEpisodeAtIndexNineteen) {
  // The two sides of the limit: at 18 the lock panel must show, at 19 it must be gone.
  for (int saved : {18, 19}) {
    SaveAt(saved);
    ASSERT_TRUE(world->LoadSceneNow("Menu").empty());
    Step();
    ASSERT_NE(Menu::Instance, nullptr);
    EXPECT_EQ(Menu::Instance->e2_LockedPanel->activeSelf(), saved < 19) << saved;
    Restart();
  }
}

// The episode choice closes by its button or by Escape/Back; a tap on the lock says why.
TEST_F(TownTest, TheEpisodeChoiceClosesAndItsLockSaysWhy) {
  SaveAt(3);
  ASSERT_TRUE(world->LoadSceneNow("Menu").empty());
  Step();
  auto* section = Menu::Instance->episodeSection.get();
  auto* why = Menu::Instance->e2_LockedHint.get();
  ASSERT_NE(why, nullptr);
  for (const char* way : {"button", "Escape", "Back"}) {
    SCOPED_TRACE(way);
    Tap("MenuCanvas/PlayButton");
    ASSERT_TRUE(section->activeSelf());
    // The first pass leaves the hint showing, so in the second and third passes this checks that
    // reopening the choice hides it again.
    EXPECT_FALSE(why->activeSelf());
    Tap("MenuCanvas/EpisodeSection/E2LockedPanel");
    EXPECT_TRUE(why->activeInHierarchy());
    EXPECT_FALSE(world->IsSceneLoaded("GamePlay"));
    if (std::string(way) == "button")
      Tap("MenuCanvas/EpisodeSection/CloseButton");
    else
      Send({engine::InputEvent::Type::KeyDown, {}, way});
    EXPECT_FALSE(section->activeSelf());
  }
  // A load started by one of the taps could come with a delay, so time passes before the last
  // look.
  StepSeconds(3);
  EXPECT_FALSE(world->IsSceneLoaded("GamePlay"));
}

// After the story's end the menu offers a new game; it asks first, and keeps the old save aside.
TEST_F(TownTest, AfterTheEndANewGameIsOfferedAndTheOldSaveIsKeptAside) {
  SaveAt(30);
  world->store.SetInt(SavedState::kIsGameEnded, 1);
  world->store.SetInt(SavedState::kCoins, 4321);
  world->store.Save();
  ASSERT_TRUE(world->LoadSceneNow("Menu").empty());
  Step();
  auto* offer = world->Find("MenuCanvas/NewGameButton");
  auto* ask = world->Find("MenuCanvas/NewGamePanel");
  ASSERT_TRUE(offer && ask);
  EXPECT_TRUE(offer->activeSelf());
  Tap("MenuCanvas/NewGameButton");
  EXPECT_TRUE(ask->activeSelf());
  Tap("MenuCanvas/NewGamePanel/CancelButton");
  EXPECT_FALSE(ask->activeSelf());
  EXPECT_EQ(world->store.GetInt(SavedState::kCurrentQuestIndex), 30) << "nothing changed";
  Tap("MenuCanvas/NewGameButton");
  Tap("MenuCanvas/NewGamePanel/ConfirmButton");
  Step(2);
  // With the default of -1 a store that has no quest index yet passes as well; what must not
  // remain is the 30 of the ended game.
  EXPECT_NE(world->store.GetInt(SavedState::kCurrentQuestIndex, -1), 30);
  EXPECT_FALSE(SavedState::ReadFlag(world->store, SavedState::kIsGameEnded));
  EXPECT_FALSE(world->Find("MenuCanvas/NewGameButton")->activeSelf()) << "a fresh game has no end yet";
  int aside = 0;
  // The old save is found by the start of its file name: rfind with position 0 can match at index
  // 0 and nowhere else, so it works as a "starts with" test.
  for (const auto& f : std::filesystem::directory_iterator(dataDir))
    if (f.path().filename().string().rfind("kavel.db.ended-", 0) == 0) {
      ++aside;
      EXPECT_EQ(SavedIntIn(f.path(), SavedState::kCoins), 4321) << "the ended game is kept whole";
    }
  // The first request was cancelled and the second confirmed, so a copy made already on asking
  // would give two. Any other file with the same prefix would raise the count too.
  EXPECT_EQ(aside, 1);
}

// After the end the first episode's button asks for a new game, as the menu's offer does; the
// second episode's button opens the town as the end left it, which says the story is over.
TEST_F(TownTest, AfterTheEndTheFirstEpisodeOffersANewGameAndTheSecondShowsTheEnd) {
  // The index is one past the last quest, the value that finishing the last quest stores; together
  // with the flag below it is the state the story's end leaves behind.
  SaveAt(static_cast<int>(StoryDatabase::Get(*world).Quests().size()));
  world->store.SetInt(SavedState::kIsGameEnded, 1);
  world->store.Save();
  ASSERT_TRUE(world->LoadSceneNow("Menu").empty());
  Step();
  auto* ask = world->Find("MenuCanvas/NewGamePanel");
  Tap("MenuCanvas/PlayButton");
  Tap("MenuCanvas/EpisodeSection/EpisodeOneButton");
  EXPECT_TRUE(ask->activeSelf()) << "episode one again means a new game, asked first";
  StepSeconds(3);
  EXPECT_FALSE(world->IsSceneLoaded("GamePlay"));
  Tap("MenuCanvas/NewGamePanel/CancelButton");
  EXPECT_FALSE(ask->activeSelf());
  EXPECT_TRUE(world->Find("MenuCanvas/EpisodeSection")->activeSelf()) << "back at the episode choice";
  Tap("MenuCanvas/EpisodeSection/EpisodeTwoButton");
  EXPECT_FALSE(ask->activeSelf());
  StepSeconds(3.5);
  ASSERT_TRUE(world->IsSceneLoaded("GamePlay"));
  Step();
  EXPECT_TRUE(world->Find("UI/Controls/Top/EndQuestText")->activeSelf()) << "the town says the story is over";
  EXPECT_FALSE(world->Find("QuestPoint")->activeSelf()) << "with no quest to take";
}

// Before the end there is no new-game offer.
TEST_F(TownTest, BeforeTheEndNoNewGameIsOffered) {
  SaveAt(12);
  ASSERT_TRUE(world->LoadSceneNow("Menu").empty());
  Step();
  EXPECT_FALSE(world->Find("MenuCanvas/NewGameButton")->activeSelf());
}

TEST_F(TownTest, TheMenuStartsTheTownAfterItsFade) {
  ASSERT_TRUE(world->LoadSceneNow("Menu").empty());
  Step();
  Tap("MenuCanvas/PlayButton");
  Tap("MenuCanvas/EpisodeSection/EpisodeOneButton");
  // The town loads two seconds after the menu's fade has run, so the waits stop at 0.1 seconds
  // before and after that moment. The fade's length is read from the menu, so changing it leaves
  // the test valid.
  StepSeconds(Menu::Instance->fadeDuration + 1.9);
  EXPECT_FALSE(world->IsSceneLoaded("GamePlay"));
  StepSeconds(0.2);
  EXPECT_TRUE(world->IsSceneLoaded("GamePlay"));
  EXPECT_FALSE(world->IsSceneLoaded("Menu"));
  EXPECT_EQ(Quests()->currentQuestIndex, 0);
}

TEST_F(TownTest, FadesDarkenOverTheirDurationAndAZeroFadeShowsNothing) {
  SaveAt(1);
  LoadTown();
  auto* black = Town()->blackScreen.get();
  Town()->fadeDuration = 1;
  Town()->FadeToBlack();
  StepSeconds(0.5);
  EXPECT_TRUE(black->gameObject()->activeSelf());
  // Half way through a one-second fade the alpha must be near 0.5. The next wait brings the total
  // to 1.05 seconds, just past the end, where the black image must be switched off and not left
  // fully dark.
  EXPECT_NEAR(black->color.a, 0.5f, 0.05f);
  StepSeconds(0.55);
  EXPECT_FALSE(black->gameObject()->activeSelf()) << "the street shows again at once";
  // No frame is stepped after this call, so a zero fade may not switch the black image on even for
  // one frame.
  Town()->fadeDuration = 0;
  Town()->FadeToBlack();
  EXPECT_FALSE(black->gameObject()->activeSelf());
}

// Runs without a world, since these lookups need no scene. Different characters may share a
// skeleton and different faces an animation name, so a name does not lead back to one value. The
// face number 9 gets the plain "idle-adi".
TEST(Portraits, SpeakersAndFacesNameTheirSkeletonsAndAnimations) {
  EXPECT_STREQ(PortraitSkeletonName(Character::Esmal), PortraitSkeletonName(Character::Esmal_Kotak));
  EXPECT_STREQ(FaceAnimationName(FaceState::JavadIdle), "idle-adi-1");
  EXPECT_STREQ(FaceAnimationName(FaceState::EsmalIdle), "idle-adi-1");
  EXPECT_STREQ(FaceAnimationName(FaceState::EsmalIdle_Kotak), "idle-adi-2");
  EXPECT_STREQ(FaceAnimationName(static_cast<FaceState>(9)), "idle-adi");
}

TEST_F(TownTest, APortraitTurnsForRightHandLinesAndBackForLeftHandOnes) {
  SaveAt(1);
  LoadTown();
  Zemo_DialogueData d;
  d.name = "sides";
  for (auto [who, side] : {std::pair{Character::Mirza, Direction::Right}, {Character::Kavel, Direction::Left}}) {
    DialogueDetails line;
    line.character = who;
    line.direction = side;
    line.faceState = FaceState::Khoshhal;
    line.dialogueText = "…";
    d.dialogueDetails.push_back(line);
  }
  // Mirza speaks from the right and his portrait is turned by 180 degrees; the tap brings Kavel's
  // left-hand line, which must set the rotation back to 0 and not keep the last speaker's turn.
  // The happy face is looked up on track 1.
  Dialogue()->StartDialogue({&d}, [] {});
  auto* portrait = Dialogue()->skeletonGraphic.get();
  ASSERT_TRUE(portrait->IsValid()) << "Mirza's portrait loads";
  EXPECT_FLOAT_EQ(portrait->transform().localRotationY, 180);
  EXPECT_EQ(portrait->GetSkeleton().CurrentAnimation(1), "idle-khande");
  Tap(engine::Vec2{960, 300});
  EXPECT_FLOAT_EQ(portrait->transform().localRotationY, 0);
  EXPECT_EQ(portrait->GetSkeleton().Data(), engine::LoadSkeletonData(world->content(), "Kavel_SkeletonData", nullptr));
}

TEST_F(TownTest, EndingADialogueShowsThePlacesTheStoryHasReached) {
  for (int quest : {1, 2, 3}) {
    SaveAt(quest);
    LoadTown();
    // With no lines the dialogue opens and closes inside this call, so what a dialogue's end does
    // to the street runs without any taps. The places appear from quest 3 on: hidden at 1 and 2,
    // shown at 3.
    Dialogue()->StartDialogue({}, [] {});  // an empty dialogue opens and ends at once
    EXPECT_FALSE(Dialogue()->isDialogueActive);
    EXPECT_EQ(Town()->shagerdPoint->activeSelf(), quest > 2) << quest << ": with the apprentice himself";
    EXPECT_EQ(Town()->gameplayPoint->activeSelf(), quest > 2) << quest;
    EXPECT_TRUE(Quests()->questPoint->gameObject()->activeSelf());
    Restart();
  }
}

TEST_F(TownTest, ARestartShowsTheSavedTriggerOnlyInsideTheQuestItCompletes) {
  // A trigger shows during the quest it completes and is hidden once that quest is done: trigger 4
  // shows at quest 8 and not at 9, trigger 0 at quest 0 and not at 1. Triggers 3 and 5, raised at
  // quests 6 and 13 in the restart test above, are hidden here at 7 and 14.
  struct Case {
    int quest, trigger;
    bool shown;
  } cases[] = {{9, 4, false}, {8, 4, true}, {1, 0, false}, {0, 0, true},
               {2, 1, true},  {7, 3, false}, {14, 5, false}, {16, 6, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "quest " << c.quest << ", trigger " << c.trigger);
    SaveAt(c.quest);
    world->store.SetInt(SavedState::kCurrentIndex, c.trigger);
    LoadTown();
    auto* t = Zemo_DialogueTriggerManager::Instance->TriggerAt(c.trigger);
    EXPECT_EQ(t->gameObject()->activeInHierarchy(), c.shown);
    // Walking into its place plays it (or rings it) only when it is shown.
    Player()->transform().SetPosition({t->transform().position().x, -5.74f, 0});
    Step(2);
    // A trigger may open its dialogue at once or first run a coroutine, such as a ring, so either
    // counts as played. A hidden one must do neither, even with the player standing on its spot.
    EXPECT_EQ(Dialogue()->isDialogueActive || t->isInCoroutine, c.shown);
    if (!c.shown) {
      StepSeconds(1);
      EXPECT_EQ(Quests()->currentQuestIndex, c.quest) << "no quest is skipped";
    }
    Restart();
  }
}

TEST_F(TownTest, ASpeakerWithoutAPortraitShowsNoneAndLogsOnce) {
  SaveAt(1);
  LoadTown();
  Zemo_DialogueData d;
  d.name = "no portrait";
  for (auto who : {Character::Mirza, static_cast<Character>(13), Character::Kavel}) {
    DialogueDetails line;
    line.character = who;
    line.faceState = FaceState::Khoshhal;
    line.dialogueText = "…";
    d.dialogueDetails.push_back(line);
  }
  Dialogue()->StartDialogue({&d}, [] {});
  auto* portrait = Dialogue()->skeletonGraphic.get();
  ASSERT_TRUE(portrait->IsValid()) << "Mirza";
  // The capture begins after Mirza's line has loaded, so the one error counted below belongs to
  // the tap that brings character 13.
  engine::LogCapture log;
  Tap(engine::Vec2{960, 300});
  EXPECT_FALSE(portrait->IsValid()) << "not Mirza's portrait with the new face";
  int nulls = 0;
  for (const auto& l : log.Lines())
    nulls += l.level == engine::LogLevel::Error && l.text == "Skeleton Null (character 13 has no portrait)";
  EXPECT_EQ(nulls, 1);
  EXPECT_EQ(ShownLine(), "…") << "the line still shows";
  Tap(engine::Vec2{960, 300});
  ASSERT_TRUE(portrait->IsValid()) << "the next speaker's portrait loads";
  EXPECT_EQ(portrait->GetSkeleton().CurrentAnimation(1), "idle-khande");
}

TEST_F(TownTest, AVoiceThatFailsToLoadIsLoggedByNameAndItsLineStillShows) {
  SaveAt(1);
  LoadTown();
  Zemo_DialogueData d;
  d.name = "unvoiced";
  for (const char* voice : {"voice/no_such_line", ""}) {
    DialogueDetails line;
    // The first voice names a clip that does not exist, the second is empty, which means the line
    // has no voice. Just the first is an error, so the count must be 1 after the first line and
    // still 1 after the second.
    line.dialogueClip.name = voice;
    line.dialogueText = *voice ? voice : "silent";
    d.dialogueDetails.push_back(line);
  }
  // Set up before the dialogue starts, because the first line's voice is asked for inside
  // StartDialogue and its error would otherwise be missed.
  engine::LogCapture log;
  Dialogue()->StartDialogue({&d}, [] {});
  EXPECT_EQ(ShownLine(), "voice/no_such_line");
  EXPECT_EQ(log.ErrorCount(), 1);
  EXPECT_TRUE(log.Contains("voice \"voice/no_such_line\" not played: missing sounds asset")) << "names the clip";
  Tap(engine::Vec2{960, 300});
  EXPECT_EQ(ShownLine(), "silent");
  EXPECT_EQ(log.ErrorCount(), 1) << "a line without a voice is no loss";
}

TEST_F(TownTest, AStoryCharacterStandsInTheStreetOnce) {
  struct Case {
    int from, to;
    const char* who;
  } cases[] = {{0, 1, "Ghasem"}, {1, 4, "Mirza"}, {1, 8, "Mirza"}, {25, 26, "Javad"}, {27, 28, "Javad"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.who << ", quest " << c.from << " to " << c.to);
    SaveAt(c.from);
    LoadTown();
    // The quests are completed one by one, as in play, so a character spawned again by a later
    // quest would stand twice. The loop ends because NextQuest raises the index.
    while (Quests()->currentQuestIndex < c.to) {
      Quests()->NextQuest();
      StepSeconds(2);
    }
    int standing = 0;
    // Copies that exist but are switched off do not count, since the player cannot see them.
    for (auto* ch : world->FindAll<Zemo_CharacterBehaviour>())
      standing += ch->gameObject()->name() == c.who && ch->gameObject()->activeInHierarchy();
    EXPECT_EQ(standing, 1);
    Restart();
  }
}

// At home (the street camera hidden) and during dialogues the quest arrows are hidden: they would
// lie over the room or the portraits and point at nothing the player can walk to.
TEST_F(TownTest, TheQuestArrowsHideAtHomeAndDuringDialogues) {
  LoadTown();
  auto* pointer = Zemo_QuestPointerShower::Instance;
  ASSERT_NE(pointer, nullptr);
  auto shown = [&] {
    // Either circle's reference may be empty, so it is tested before its object is asked; one
    // visible arrow is enough to count as shown.
    for (const auto* c : {&pointer->rightCircle, &pointer->leftCircle})
      if (c->get() && c->get()->gameObject()->activeSelf()) return true;
    return false;
  };
  StepSeconds(Dialogue()->ringingClip.get()->length() + 0.5);
  ASSERT_TRUE(Dialogue()->isDialogueActive);
  EXPECT_FALSE(shown()) << "during the opening";
  TapThroughDialogue();
  Step(2);
  auto* home = Quests()->questPoint->agahiCamera.get();
  ASSERT_NE(home, nullptr);
  EXPECT_TRUE(home->activeInHierarchy()) << "the opening is at home";
  EXPECT_FALSE(shown()) << "at home";
}

TEST_F(TownTest, TheBoxNamesEachSpeakerOnAPlateAtHisSideAndShowsACallerInAPhone) {
  LoadTown();
  StepSeconds(Dialogue()->ringingClip.get()->length() + 0.2);
  ASSERT_TRUE(Dialogue()->isDialogueActive);
  auto* plate = Dialogue()->speakerPlate.get();
  auto* name = Dialogue()->speakerName.get();
  ASSERT_TRUE(plate && name);
  ASSERT_EQ(Dialogue()->callParts.size(), 2u);
  auto* phone = Dialogue()->callParts[0].get();
  ASSERT_TRUE(phone);
  const auto* opening = StoryDatabase::Get(*world).Dialogue(*world, "first_dialogue");
  ASSERT_TRUE(opening);
  // The opening is Atefe's call: Kavel answers in his room, Atefe speaks from the phone.
  float kavelPlateX = 0, atefePlateX = 0;
  // One tap at the end of each turn keeps the loop in step with the story's own list, and the
  // check of the shown text stops the test as soon as the two drift apart. The tap of the last
  // turn closes the dialogue, which the checks after the loop rely on.
  for (size_t i = 0; i < opening->dialogueDetails.size(); ++i) {
    SCOPED_TRACE("line " + std::to_string(i));
    const auto& line = opening->dialogueDetails[i];
    ASSERT_EQ(ShownLine(), line.dialogueText);
    EXPECT_TRUE(plate->activeInHierarchy());
    EXPECT_EQ(name->text, SpeakerName(line.character));
    EXPECT_EQ(phone->activeInHierarchy(), line.character == Character::Atefe) << "only the caller is in a phone";
    EXPECT_EQ(line.onPhone, line.character == Character::Atefe);
    const float x = plate->GetComponent<engine::RectTransform>()->position.x;
    (line.character == Character::Kavel ? kavelPlateX : atefePlateX) = x;
    Tap(engine::Vec2{960, 540});
  }
  EXPECT_FALSE(Dialogue()->isDialogueActive);
  EXPECT_FALSE(plate->activeInHierarchy()) << "the plate goes with the box";
  EXPECT_FALSE(phone->activeInHierarchy());
  // Kavel speaks from the left, Atefe from the right: each plate stands beside its speaker.
  EXPECT_LT(kavelPlateX, 960);
  EXPECT_GT(atefePlateX, 960);
}
