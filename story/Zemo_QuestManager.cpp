/*
 * Drives the story from the saved quest index: Start reads the index and flags from the store,
 * StartQuest puts the quest at that index into effect, and NextQuest moves the index on by one,
 * fires the events tied to it and starts the quest found there. Awake has to run first, as it
 * fills allQuests, whose size bounds the stored index and marks the end of the story. A purchase
 * enters through FollowPurchase; for the black page and the cafe, AfterPurchaseFade finishes it
 * during the town's fade. Stepping past the last quest leads to CloseStory, which saves the end
 * and leaves for the menu.
 */
#include "story/Zemo_QuestManager.h"

#include <algorithm>
#include <cstdint>

#include "core/PlayerMovement.h"
#include "core/SavedState.h"
#include "core/SceneNames.h"
#include "core/TownListener.h"
#include "engine/log.h"
#include "engine/world.h"
#include "story/StoryDatabase.h"
#include "story/Zemo_CharacterManager.h"
#include "story/Zemo_DialogueManager.h"
#include "story/Zemo_DialogueTrigger.h"
#include "story/Zemo_QuestPanel.h"
#include "story/Zemo_QuestPoint.h"
#include "story/Zemo_QuestPointerShower.h"

namespace {
// Where the story's start events put the player and the camera.
constexpr engine::Vec3 kStationPlayer{-188.35f, -5.74f, 0}, kStationCamera{-188.35f, -1.04f, -10};
constexpr engine::Vec3 kTaxiStandPlayer{-203.83f, -5.74f, 0}, kTaxiStandCamera{-197.2282f, -1.04f, -10};
}  // namespace

void Zemo_QuestManager::Fields(engine::FieldVisitor& v) {
  v.Field("currentQuestIndex", currentQuestIndex);
  v.Field("player", player);
  v.Field("questShowerText", questShowerText);
  v.Field("End_questText", End_questText);
  v.Field("questPanel", questPanel);
  v.Field("questPoint", questPoint);
}

void Zemo_QuestManager::CheckContent(const std::function<void(const std::string&, const std::string&)>& report) {
  auto& db = StoryDatabase::Get(world());
  for (const auto& e : db.Errors()) report("", e.Text());
  // The story's fixed events assume a list of at least this many quests.
  if (db.Quests().size() < static_cast<size_t>(StoryIndex::kQuestsNeeded))
    report("", "the story has " + std::to_string(db.Quests().size()) + " quests; at least " +
                   std::to_string(StoryIndex::kQuestsNeeded) + " are needed");
  // Template paths are looked up in the world itself, so a path that names no object is reported
  // with its quest and its position in the list, counted from 0.
  for (size_t i = 0; i < db.Quests().size(); ++i) {
    const auto* q = db.Quests()[i];
    for (size_t k = 0; k < q->spawnedCharacters.size(); ++k)
      if (!world().Find(q->spawnedCharacters[k]))
        report("", "quest \"" + q->name + "\": /spawnedCharacters/" + std::to_string(k) + ": no character template at \"" +
                       q->spawnedCharacters[k] + "\"");
    for (size_t k = 0; k < q->charactersBetweenDialogues.size(); ++k)
      if (!world().Find(q->charactersBetweenDialogues[k]))
        report("", "quest \"" + q->name + "\": /charactersBetweenDialogues/" + std::to_string(k) +
                       ": no character template at \"" + q->charactersBetweenDialogues[k] + "\"");
  }
}

void Zemo_QuestManager::Awake() {
  Instance = this;
  RegisterProgress();
  // Filled here and not in Start, because ShowActiveDialogueTrigger can run before Start and needs
  // QuestCount to bound the index it reads.
  allQuests = StoryDatabase::Get(world()).Quests();
}

// The size is clamped before the cast, so a huge list cannot turn into a negative count.
int Zemo_QuestManager::QuestCount() const { return static_cast<int>(std::min<size_t>(allQuests.size(), INT32_MAX)); }

void Zemo_QuestManager::Start() {
  isGameEndedLoad();
  isEpisodeOne_DONE = SavedState::ReadFlag(world().store, SavedState::kIsEpisodeOneCompleted);
  LoadQuestIndex();
  Zemo_QuestData* quest = QuestAt(currentQuestIndex);
  if (!quest) return;  // the story is over: the town controller shows the end state
  ShowQuestTitle();
  currentQuest = quest;
  // Set before StartQuest, which spawns the characters of a quest whose flag is still false;
  // without this they would be spawned twice.
  quest->isCharacterSpawned = true;
  if (auto* cm = Zemo_CharacterManager::Instance) cm->SpawnCharacter();
  StartQuest();
}

// Works from the index and not from currentQuest, so Start can call it before currentQuest is set.
// With no quest at the index, the old title and marker stay.
void Zemo_QuestManager::ShowQuestTitle() {
  Zemo_QuestData* quest = QuestAt(currentQuestIndex);
  if (!quest) return;
  if (auto* qp = questPoint.get())
    if (auto* marker = qp->questPosition.get()) marker->transform().SetPosition({quest->questPos.x, quest->questPos.y, 0});
  if (auto* t = questShowerText.get()) t->text = quest->questName;
}

void Zemo_QuestManager::StartQuest() {
  currentQuest = QuestAt(currentQuestIndex);
  if (!currentQuest) {
    // An index past the list (the story is over) still runs the game-over path below.
    if (StoryIndex::IsGameOver(currentQuestIndex)) {
      isGameEnded = true;
      EnterGameOver();
    }
    return;
  }
  if (!currentQuest->isCharacterSpawned) {
    if (auto* cm = Zemo_CharacterManager::Instance) cm->SpawnCharacter();
    currentQuest->isCharacterSpawned = true;
  }
  if (StoryIndex::InEpisodeTwo(currentQuestIndex)) MarkEpisodeOneDone();
  // Has to be set before EnterGameOver, which saves this flag and shows the end title only when it
  // is true.
  isGameEnded = StoryIndex::IsGameOver(currentQuestIndex);
  ShowQuestPoint(StoryIndex::QuestPointShows(currentQuestIndex));
  // These events fire on every start of their quest, also when a save is loaded; those of
  // kOnReaching fire only when NextQuest moves to the index.
  for (const auto& e : StoryIndex::kWheneverStarted)
    if (e.quest == currentQuestIndex) Happen(e);
  if (StoryIndex::IsGameOver(currentQuestIndex)) EnterGameOver();
  // EnterGameOver has by now replaced currentQuest with previousQuest, so after the end the player
  // is chosen by the quest just left, or is the normal one if there is none.
  UseQuestPlayer();
}

void Zemo_QuestManager::Happen(const StoryIndex::QuestEvent& e) {
  using StoryIndex::StoryEvent;
  TownListener* town = TownListener::Current();
  switch (e.what) {
    case StoryEvent::kActivateTrigger:
      if (auto* tm = Zemo_DialogueTriggerManager::Instance) tm->Activate(e.trigger);
      break;
    case StoryEvent::kOpenDeliveries:
      if (town) town->OpenDeliveries();
      break;
    case StoryEvent::kPayamLeaves:
      if (auto* dm = Zemo_DialogueManager::Instance)
        if (auto* payam = dm->payamBetween.get()) world().Destroy(payam);
      break;
    case StoryEvent::kTaxiArrives:
      if (town) town->ShowTaxi(true);
      break;
    case StoryEvent::kTaxiLeaves:
      if (town) town->ShowTaxi(false);
      break;
    case StoryEvent::kPlaceAtStation: PlaceAt(kStationPlayer, kStationCamera, true); break;
    case StoryEvent::kPlaceAtTaxiStand: PlaceAt(kTaxiStandPlayer, kTaxiStandCamera, true); break;
    // The empty player position goes unused: with the last argument false only the camera moves.
    case StoryEvent::kCameraToTaxiStand: PlaceAt({}, kTaxiStandCamera, false); break;
  }
}

// A missing quest counts as an ordinary one and gets the normal player.
void Zemo_QuestManager::UseQuestPlayer() {
  if (!(currentQuest && currentQuest->isJavadChamedoon))
    UseNormalPlayer();
  else if (TownListener* town = TownListener::Current())
    town->UseSuitcasePlayer();
}

void Zemo_QuestManager::UseNormalPlayer() {
  TownListener* town = TownListener::Current();
  auto* p = player.get();
  if (!town || !p) return;
  // The place is read before UsePlayer, while SteeredPlayer still answers with the movement active
  // until now. If none is active, `player` keeps its own position.
  engine::Vec3 at = p->transform().position();
  if (auto* active = town->SteeredPlayer()) at = active->transform().position();
  town->UsePlayer(p);
  p->transform().SetPosition(at);
}

void Zemo_QuestManager::ShowQuestPoint(bool shown) {
  if (auto* qp = questPoint.get()) qp->gameObject()->SetActive(shown);
}

void Zemo_QuestManager::RecallPreviousQuest() {
  // At index 7 this recalls quest 6. If there is no quest before the current one, previousQuest
  // keeps what it held.
  if (auto* previous = QuestAt(currentQuestIndex - 1)) previousQuest = previous;
}

void Zemo_QuestManager::ShowEndTitle() {
  if (auto* t = questShowerText.get()) t->gameObject()->SetActive(false);
  if (auto* t = End_questText.get()) t->gameObject()->SetActive(true);
}

// Unlike EnterGameOver, this writes nothing to the store and does not leave for the menu. The last
// quest is made current so that readers of currentQuest still find one, although the index may be
// past the list.
void Zemo_QuestManager::ShowEndState() {
  isGameEnded = true;
  if (!allQuests.empty()) currentQuest = allQuests.back();
  ShowEndTitle();
  ShowQuestPoint(false);
  if (auto* pointer = Zemo_QuestPointerShower::Instance) pointer->HideCircles();
}

void Zemo_QuestManager::LeaveForMenu() {
  if (TownListener* town = TownListener::Current()) town->ShowEndSplash();
  StartRoutine(LoadMenu());
}

void Zemo_QuestManager::EnterGameOver() {
  GameIsEnded();
  LeaveForMenu();
}

void Zemo_QuestManager::CloseStory() {
  // The last quest is complete: the story is over, and saved so, for the menu's new-game offer.
  isGameEnded = true;
  // The index equals the number of quests here. With 40 quests, 40 is saved; LoadQuestIndex
  // accepts it as its upper bound, and the next Start finds no quest there and returns early.
  SaveQuestIndex();
  isGameEndedSave();
  LeaveForMenu();
  if (auto* dm = Zemo_DialogueManager::Instance) dm->SetBox(false);
  ShowQuestPoint(false);
}

// StartQuest calls this for each quest of the second episode, not just its first, so a save that
// stands there without the flag gets it on the next start.
void Zemo_QuestManager::MarkEpisodeOneDone() {
  isEpisodeOne_DONE = true;
  SavedState::WriteFlag(world().store, SavedState::kIsEpisodeOneCompleted, true);
  world().store.Save();
}

void Zemo_QuestManager::PlaceAt(engine::Vec3 playerPos, engine::Vec3 cameraPos, bool placePlayer) {
  if (placePlayer)
    if (auto* p = player.get()) p->transform().SetPosition(playerPos);
  if (TownListener* town = TownListener::Current()) town->PlaceCamera(cameraPos);
}

// Completes the quest at the index and starts the next one. With 10 quests, a call at index 4
// makes quest 4 the previous one and starts quest 5; a call at index 9 raises the index to 10, the
// count, and closes the story instead.
void Zemo_QuestManager::NextQuest() {
  auto& store = world().store;
  // Leaving the delivery tutorial places the street game's first target.
  if (StoryIndex::IsDeliveryTutorial(currentQuestIndex))
    if (TownListener* town = TownListener::Current()) town->PlaceNextDelivery();
  SavedState::WriteTime(store, SavedState::kLastExitTime, world().clock.Now());
  int count = static_cast<int>(allQuests.size());
  // An index already at the count has no quest to complete, so a further call leaves the index and
  // the quests as they are.
  if (currentQuestIndex < count) {
    EndQuest();
    // previousQuest is still the quest before the one being completed: on the way from 5 to 6 it
    // is quest 4, and its flags decide whether the characters kept in _previousCharacter are
    // destroyed. This must therefore come before previousQuest is reassigned below.
    if (auto* cm = Zemo_CharacterManager::Instance)
      if (previousQuest && (previousQuest->isLeavingLeft || previousQuest->isLeavingRight || previousQuest->isFollowing))
        for (auto& c : cm->_previousCharacter)
          if (auto* o = c.get()) world().Destroy(o->gameObject());
    previousQuest = QuestAt(currentQuestIndex);
    ++currentQuestIndex;
    if (currentQuestIndex == count) {
      CloseStory();
      return;
    }
    currentQuest = QuestAt(currentQuestIndex);
    StartRoutine(ActiveLeftOrRight());
    if (StoryIndex::InEpisodeTwo(currentQuestIndex)) {
      // The index is committed with the flag, so a menu opened from here offers the second episode.
      store.SetInt(SavedState::kCurrentQuestIndex, currentQuestIndex);
      MarkEpisodeOneDone();
    }
    // These run before StartQuest and its own events, so where both tables place the player or the
    // camera, the placing from kWheneverStarted is the one that stays.
    for (const auto& e : StoryIndex::kOnReaching)
      if (e.quest == currentQuestIndex) Happen(e);
    StartQuest();
    // For a quest outside the second episode this is the first write of the new index to the
    // store; until here a reload would return to the quest just completed.
    SaveQuestIndex();
    ShowQuestTitle();
  }
  if (auto* panel = questPanel.get()) panel->HideQuestWindow();
}

// Must run while currentQuest is still the quest being completed, so NextQuest calls it before
// moving the index.
void Zemo_QuestManager::EndQuest() {
  if (currentQuest && currentQuest->isFollowing)
    if (auto* cm = Zemo_CharacterManager::Instance) cm->isFollowed = true;
}

void Zemo_QuestManager::GameIsEnded() {
  isGameEndedSave();
  // previousQuest may be null if no quest was completed or recalled in this run, so code that runs
  // after the end has to check currentQuest.
  currentQuest = previousQuest;
  if (isGameEnded) ShowEndTitle();
}

engine::Routine Zemo_QuestManager::LoadMenu() {
  co_await engine::WaitSeconds(4);
  world().LoadScene(SceneNames::kMenu);
}

engine::Routine Zemo_QuestManager::ActiveLeftOrRight() {
  co_await engine::WaitSeconds(1.2);
  auto* cm = Zemo_CharacterManager::Instance;
  // previousQuest is read after the wait, so it is whichever quest was completed last by then. If
  // it leaves to neither side, both direction flags keep their values; if it is marked for both,
  // left wins.
  if (!cm || !previousQuest) co_return;
  if (previousQuest->isLeavingLeft) {
    cm->isLeft = true;
    cm->isRight = false;
  } else if (previousQuest->isLeavingRight) {
    cm->isLeft = false;
    cm->isRight = true;
  }
}

void Zemo_QuestManager::ShowActiveDialogueTrigger() {
  auto* tm = Zemo_DialogueTriggerManager::Instance;
  if (!tm) return;
  const int triggers = static_cast<int>(std::min<size_t>(tm->dialoguesTrigger.size(), INT32_MAX));
  int index = world().store.GetIntInRange(SavedState::kCurrentIndex, 0, triggers, tm->currentIndex);
  auto* t = tm->TriggerAt(index);
  if (!t) return;
  // Only while its own quest is current: a trigger left from an earlier quest would complete
  // the current one and skip it. This runs before the quest manager has loaded the index.
  auto& store = world().store;
  int quest = store.GetIntInRange(SavedState::kCurrentQuestIndex, 0, QuestCount(), currentQuestIndex);
  // Passes false as well as true, so a saved trigger that belongs to another quest is hidden. The
  // other triggers are not touched.
  t->gameObject()->SetActive(StoryIndex::QuestCompletedBy(index) == quest);
}

void Zemo_QuestManager::SaveQuestIndex() {
  world().store.SetInt(SavedState::kCurrentQuestIndex, currentQuestIndex);
  world().store.Save();
}

void Zemo_QuestManager::LoadQuestIndex() {
  // From the first quest to one past the last (the story over); anything else is a hand-edited
  // save, refused where it is read.
  currentQuestIndex = world().store.GetIntInRange(SavedState::kCurrentQuestIndex, 0, QuestCount(), currentQuestIndex);
}

// Writes the flag as it stands, false included, so callers set isGameEnded first.
void Zemo_QuestManager::isGameEndedSave() {
  SavedState::WriteFlag(world().store, SavedState::kIsGameEnded, isGameEnded);
  world().store.Save();
}

void Zemo_QuestManager::isGameEndedLoad() {
  isGameEnded = SavedState::ReadFlag(world().store, SavedState::kIsGameEnded);
}

// The order of the checks is the rule. The cafe is decided before the dialogues are looked at; an
// empty after-buy list then rules out the rest, and a quest with both isBlackPageAppear and
// ringingAfterBuy gets the black page, not the call.
Zemo_QuestManager::AfterPurchase Zemo_QuestManager::AfterPurchaseOf(const Zemo_QuestData& quest) {
  if (quest.isAtCafe) return AfterPurchase::kCafe;
  if (quest.afterBuyDialogues.empty()) return AfterPurchase::kNothing;
  if (quest.isBlackPageAppear) return AfterPurchase::kBlackPage;
  if (quest.ringingAfterBuy) return AfterPurchase::kCall;
  return AfterPurchase::kDialogue;
}

void Zemo_QuestManager::FollowPurchase() {
  const Zemo_QuestData* quest = currentQuest;
  if (!quest) return;
  auto* dm = Zemo_DialogueManager::Instance;
  switch (AfterPurchaseOf(*quest)) {
    case AfterPurchase::kNothing:
      break;
    case AfterPurchase::kBlackPage:
    case AfterPurchase::kCafe:
      if (TownListener* town = TownListener::Current()) town->FadeToBlackAfterPurchase();
      break;
    case AfterPurchase::kCall:
      if (dm) dm->StartDialogue(quest->afterBuyDialogues, [] {});
      break;
    case AfterPurchase::kDialogue:
      if (dm)
        dm->StartDialogue(quest->afterBuyDialogues, [] {
          // The dialogue ends long after this function has returned, so the manager is looked up
          // again and not captured; it may be gone by then.
          auto* m = Zemo_QuestManager::Instance;
          if (!m) return;
          m->NextQuest();
          if (m->isGameEnded) m->EnterGameOver();
        });
      break;
  }
}

engine::Routine Zemo_QuestManager::AfterPurchaseFade() {
  const Zemo_QuestData* quest = currentQuest;
  if (!quest || quest->afterBuyDialogues.empty()) co_return;
  // The call and the plain dialogue match neither branch below: FollowPurchase has already started
  // their dialogue, and starting it here would play it a second time.
  const AfterPurchase after = AfterPurchaseOf(*quest);
  if (after == AfterPurchase::kBlackPage) {
    if (auto* dm = Zemo_DialogueManager::Instance)
      dm->StartDialogue(quest->afterBuyDialogues, [] {
        if (auto* q = Zemo_QuestManager::Instance) q->NextQuest();
      });
  } else if (after == AfterPurchase::kCafe) {
    // The cafe's view and dialogue come a frame later; the quest point is held by reference, as
    // it may be gone by then.
    engine::Ref<Zemo_QuestPoint> qp = questPoint;
    co_await engine::NextFrame();
    if (auto* p = qp.get()) p->PlayCafeDialogue();
  }
}
