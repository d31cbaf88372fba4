/*
 * Plays out what happens when the player reaches the current quest's place. Arrival turns the
 * player and the characters to each other, then Arrive picks by the quest's flags between the home
 * scene, the quest window, going to work and a plain dialogue. The home scene fades out, changes
 * the view and plays the after-buy dialogue; BackToMain then returns to the street and completes
 * the quest. The cafe joins this path at PlayCafeDialogue, once its purchase is made. The quest is
 * looked up through QuestProgress when needed, not stored here.
 */
#include "story/Zemo_QuestPoint.h"

#include "core/PlayerMovement.h"
#include "core/TownListener.h"
#include "engine/assert.h"
#include "engine/world.h"
#include "story/QuestProgress.h"
#include "story/Zemo_CharacterManager.h"
#include "story/Zemo_DialogueManager.h"
#include "story/Zemo_QuestPanel.h"

namespace {
void Show(const engine::Ref<engine::GameObject>& o, bool shown) {
  if (auto* g = o.get()) g->SetActive(shown);
}
Zemo_QuestData* CurrentQuest() {
  auto* qm = QuestProgress::Current();
  return qm ? qm->IndexedQuest() : nullptr;
}
// Captures nothing, so a dialogue can hold it as its end even if the quest point is gone by then.
void CompleteQuest() {
  if (auto* qm = QuestProgress::Current()) qm->NextQuest();
}
}  // namespace

// With the player at x 3 and the quest at x 8, OnArrival passes true: the player gets rotation 0
// and the characters 180, the opposite way.
void Zemo_QuestPoint::FaceEachOther(bool right) {
  if (auto* pm = TownListener::ActivePlayer()) pm->playerTransform()->SetRotationY(right ? 0 : 180);
  if (auto* cm = Zemo_CharacterManager::Instance)
    for (auto& c : cm->_spawnedCharacter)
      if (auto* ch = c.get()) ch->transform().SetRotationY(right ? 180 : 0);
}

std::optional<WalkToPlace::Leg> Zemo_QuestPoint::CurrentLeg() {
  Zemo_QuestData* quest = CurrentQuest();
  if (!quest) return std::nullopt;
  return Leg{quest->questPos.x, quest->questPos.x};
}

void Zemo_QuestPoint::OnStep(PlayerMovement&, bool right) { FaceEachOther(right); }

void Zemo_QuestPoint::OnArrival(PlayerMovement&, float playerX) {
  if (Zemo_QuestData* quest = CurrentQuest()) FaceEachOther(playerX < quest->questPos.x);
  Arrive();
}

void Zemo_QuestPoint::Arrive() {
  Zemo_QuestData* quest = CurrentQuest();
  auto* dm = Zemo_DialogueManager::Instance;
  auto* qm = QuestProgress::Current();
  if (!quest) return;
  KAVEL_FAIL_COND(!dm || !qm);
  // The flags are tested in this order and the first match wins, so a quest with both isAtHome and
  // isOnlyDialogue plays at home. The last branch is left for dialogue-only quests with the black
  // page, which skip the window and its price.
  if (quest->isAtHome) {
    if (quest->beforeBuyDialogues.empty()) return;
    engine::Ref<Zemo_QuestPoint> self(this);
    dm->StartDialogue(quest->beforeBuyDialogues, [self] {
      if (auto* qp = self.get()) qp->GoHome();
    });
  } else if (quest->isAtCafe) {
    if (auto* panel = qm->questPanel.get()) panel->ShowQuestWindow(quest);
  } else if (quest->isGoingToWork) {
    StartRoutine(StartDialogueBeforeGoToWork());
    CompleteQuest();
  } else if (quest->isOnlyDialogue && !quest->isBlackPageAppear) {
    dm->StartDialogue(quest->beforeBuyDialogues, CompleteQuest);
  } else if (!quest->isOnlyDialogue) {
    if (auto* panel = qm->questPanel.get()) panel->ShowQuestWindow(quest);
  } else {
    dm->StartDialogue(quest->beforeBuyDialogues, [] {
      if (auto* m = QuestProgress::Current()) m->FollowPurchase();
    });
  }
}

void Zemo_QuestPoint::GoHome() {
  // The dialogue's end has shown the quest point again, so its routines run; the after-buy
  // dialogue hides it once more as it starts, as the last thing the routine does.
  if (!TownListener::Current()) return;
  StartRoutine(ChangeCameraToHome());
  if (auto* dm = Zemo_DialogueManager::Instance) dm->PlayHomeMusic(true);
  // Runs alongside ChangeCameraToHome, not after it: its own two-second wait is what gives the
  // fade time before the view changes.
  StartRoutine(StartDialogue());
}

void Zemo_QuestPoint::ShowStreetView(bool leaveCafe) {
  Show(mainCamera, true);
  Show(agahiCamera, false);
  if (leaveCafe) Show(carsCamera, false);
}

engine::Routine Zemo_QuestPoint::StartDialogueBeforeGoToWork() {
  // The dialogue is taken before the quest completes and the index moves on.
  Zemo_QuestData* quest = CurrentQuest();
  if (auto* dm = Zemo_DialogueManager::Instance)
    dm->StartDialogue(quest ? quest->beforeBuyDialogues : DialogueList{}, [] {
      if (TownListener* town = TownListener::Current()) town->GoToWork();
    });
  co_await engine::NextFrame();
}

void Zemo_QuestPoint::ResetBlackScreen() {
  if (TownListener* town = TownListener::Current()) town->ResetBlackScreen();
}

engine::Routine Zemo_QuestPoint::ChangeCameraToHome() {
  if (auto* dm = Zemo_DialogueManager::Instance) dm->SetUI(false);
  if (TownListener* town = TownListener::Current()) town->FadeToBlack();
  co_await engine::WaitSeconds(2);
}

void Zemo_QuestPoint::BackToMain() {
  KAVEL_FAIL_COND(!TownListener::Current());
  StartRoutine(ChangeCameraToMain());
  if (auto* dm = Zemo_DialogueManager::Instance) dm->PlayHomeMusic(false);
}

void Zemo_QuestPoint::PlayAfterBuyIn(const engine::Ref<engine::GameObject>& view, Zemo_QuestData* quest,
                                     bool showView) {
  if (showView) {
    // The new view comes on before the main camera goes off, and the black screen is lifted only
    // after both, so the switch happens behind it.
    Show(view, true);
    Show(mainCamera, false);
    ResetBlackScreen();
  }
  engine::Ref<Zemo_QuestPoint> self(this);
  if (auto* dm = Zemo_DialogueManager::Instance)
    dm->StartDialogue(quest ? quest->afterBuyDialogues : DialogueList{}, [self] {
      if (auto* qp = self.get()) qp->BackToMain();
    });
}

engine::Routine Zemo_QuestPoint::StartDialogue() {
  co_await engine::WaitSeconds(2);
  Zemo_QuestData* quest = CurrentQuest();
  PlayAfterBuyIn(agahiCamera, quest, quest && quest->isAtHome);
}

void Zemo_QuestPoint::PlayCafeDialogue() {
  auto* qm = QuestProgress::Current();
  // Takes currentQuest, the quest AfterPurchaseFade has just judged by, and not the one looked up
  // by CurrentQuest.
  Zemo_QuestData* quest = qm ? qm->currentQuest : nullptr;
  PlayAfterBuyIn(carsCamera, quest, quest && quest->isAtCafe);
}

engine::Routine Zemo_QuestPoint::ChangeCameraToMain() {
  if (auto* dm = Zemo_DialogueManager::Instance) dm->StopHidingUI();
  if (TownListener* town = TownListener::Current()) town->FadeToBlack();
  co_await engine::WaitSeconds(1.5);
  if (auto* dm = Zemo_DialogueManager::Instance) dm->BringUIBack();
  // Hides the home and the cafe cameras alike, so one routine can end both scenes.
  ShowStreetView(true);
  ResetBlackScreen();
  // Comes last, so the next quest starts with the street view and the UI already back.
  CompleteQuest();
}
