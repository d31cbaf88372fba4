/*
 * Sets up the town from the saved quest index, then turns button and key presses into movement
 * flags on the player and runs the fades between story steps. Start reads the quest manager once
 * and shows or hides places, cameras and the end state to match. Afterwards Update picks the
 * controls each frame, Press and Release drive walking and running, and the fade routines share
 * one black screen, which each of them hides again when its fade is over.
 */
#include "core/GameManager.h"

#include "apprentice/Zemo_NewShagerdManager.h"
#include "street/NewGameplay.h"

#include "core/BlackScreen.h"

#include "engine/log.h"
#include "engine/world.h"
#include "story/Zemo_DialogueManager.h"
#include "story/Zemo_QuestManager.h"
#include "story/Zemo_QuestPoint.h"
#include "story/Zemo_QuestPointerShower.h"

namespace {
// An unset reference is skipped, so callers can pass scene objects that may be missing without
// checking them first.
void Show(const engine::Ref<engine::GameObject>& o, bool shown) {
  if (auto* g = o.get()) g->SetActive(shown);
}
}  // namespace

void GameManager::Fields(engine::FieldVisitor& v) {
  v.Field("mainCamera", mainCamera);
  v.Field("playerMovement", playerMovement);
  v.Field("workManager", workManager);
  v.Field("shagerdPoint", shagerdPoint);
  v.Field("melvraPoint", melvraPoint);
  v.Field("dornikPoint", dornikPoint);
  v.Field("karvoPoint", karvoPoint);
  v.Field("workPoint", workPoint);
  v.Field("gameplayPoint", gameplayPoint);
  v.Field("gameplayTutorial", gameplayTutorial);
  v.Field("gameplayCapacity", gameplayCapacity);
  v.Field("blackScreen", blackScreen);
  v.Field("fadeDuration", fadeDuration);
  v.Field("ringingAudioSource", ringingAudioSource);
  v.Field("ringingClip", ringingClip);
  v.Field("dialogueAudioSource", dialogueAudioSource);
  v.Field("SFX_AudioSource", SFX_AudioSource);
  v.Field("BuyAudioSource", BuyAudioSource);
  v.Field("gameplayCoin_Source", gameplayCoin_Source);
  v.Field("coinCanvas", coinCanvas);
  v.Field("MainMusic_Source", MainMusic_Source);
  v.Field("HomeMusic_Source", HomeMusic_Source);
  v.Field("FootStep_Source", FootStep_Source);
  v.Field("shagerdObj", shagerdObj);
  v.Field("endSplash", endSplash);
  v.Field("shagerdActivePanel", shagerdActivePanel);
  v.Field("collectedCoinText", collectedCoinText);
  v.Field("taxi", taxi);
  v.Field("resetTimer", resetTimer);
  v.Field("ordinaryControls", ordinaryControls);
  v.Field("suitcaseControls", suitcaseControls);
  v.Method("MoveLeft", [this] { MoveLeft(); });
  v.Method("MoveRight", [this] { MoveRight(); });
  v.Method("StopMovingLeft", [this] { StopMovingLeft(); });
  v.Method("StopMovingRight", [this] { StopMovingRight(); });
  v.Method("FadeToBlack", [this] { FadeToBlack(); });
  v.Method("FadeToBlackGAME", [this] { FadeToBlackGAME(); });
  // From a scene's control: a walk with nothing to do on arrival.
  v.MethodPoint("GoTargetPos", [this](engine::Vec2 p) { GoTargetPos({p.x, p.y, 0}, [] {}); });
}

// Without a quest manager the index counts as 0, so the taxi and shagerdPoint are hidden and the
// quest steps are skipped.
void GameManager::Start() {
  auto* qm = Zemo_QuestManager::Instance;
  int index = qm ? qm->currentQuestIndex : 0;
  int count = qm ? static_cast<int>(qm->allQuests.size()) : 0;
  Show(taxi, index == 29);
  // An index at or past the end of the list (a finished story) shows the end state.
  if (qm && index >= count) {
    qm->isGameEnded = true;
    // The last quest stays current, so code that reads currentQuest still finds one although the
    // index points past the list.
    if (!qm->allQuests.empty()) qm->currentQuest = qm->allQuests.back();
    if (auto* t = qm->questShowerText.get()) t->gameObject()->SetActive(false);
    if (auto* t = qm->End_questText.get()) t->gameObject()->SetActive(true);
    if (auto* qp = qm->questPoint.get()) qp->gameObject()->SetActive(false);
    if (auto* pointer = Zemo_QuestPointerShower::Instance) pointer->HideCircles();
  }
  // At index 0 both cameras are left as the scene has them.
  if (index > 0 && qm)
    if (auto* qp = qm->questPoint.get()) {
      Show(qp->mainCamera, true);
      Show(qp->agahiCamera, false);
    }
  // These are only ever switched on here; a lower index leaves them as the scene set them, unlike
  // shagerdPoint below, which is set either way.
  if (index > 2) {
    if (auto* street = NewGameplay::Instance) street->SpawnManager();
    Show(gameplayCapacity, true);
    Show(shagerdObj, true);
  }
  if (auto* apprentice = Zemo_NewShagerdManager::Instance) apprentice->LoadShagerd();
  // The bounds check also covers a finished story: with 30 quests, index 30 gives entry 29 as the
  // previous one, while index 31 leaves previousQuest alone.
  if (index > 0 && qm && index - 1 < count) qm->previousQuest = qm->allQuests[static_cast<size_t>(index - 1)];
  Show(shagerdPoint, index > 2);
  if (auto* b = blackScreen.get()) {
    b->color = engine::Color::Black();
    b->gameObject()->SetActive(false);
  }
}

void GameManager::Update() {
  // The buttons of the body the player steers: the suitcase carrier's during suitcase quests.
  auto* qm = Zemo_QuestManager::Instance;
  // Worked out every frame, so a change of quest swaps the controls without anyone calling for it;
  // with no current quest the ordinary ones show.
  bool suitcase = qm && qm->currentQuest && qm->currentQuest->isJavadChamedoon;
  Show(ordinaryControls, !suitcase);
  Show(suitcaseControls, suitcase);
  // Desktop keys press and release the on-screen movement buttons.
  auto& in = world().input;
  for (const char* key : {"Left", "A"}) {
    if (in.keyPressedThisFrame(key)) MoveLeft();
    if (in.keyReleasedThisFrame(key)) StopMovingLeft();
  }
  for (const char* key : {"Right", "D"}) {
    if (in.keyPressedThisFrame(key)) MoveRight();
    if (in.keyReleasedThisFrame(key)) StopMovingRight();
  }
}

// Callers await this, so what they do next starts only once the fade has finished.
engine::Routine GameManager::Fade() { return RaiseBlackScreen(world(), blackScreen, fadeDuration); }

engine::Routine GameManager::FadeBlackScreenToStart() {
  co_await Fade();
  if (auto* b = blackScreen.get()) b->gameObject()->SetActive(false);
}

engine::Routine GameManager::FadeBlackScreenToStartGame() {
  co_await Fade();
  auto* qm = Zemo_QuestManager::Instance;
  if (qm)
    if (auto* qp = qm->questPoint.get()) {
      // The cameras are switched while the black screen is still active, so the cut happens behind
      // it; hiding the screen first would show it.
      Show(qp->mainCamera, true);
      Show(qp->agahiCamera, false);
      Show(qp->carsCamera, false);
    }
  if (auto* b = blackScreen.get()) b->gameObject()->SetActive(false);
  if (auto* dm = Zemo_DialogueManager::Instance) {
    dm->SetUI(true);
    dm->SetBox(false);
  }
}

engine::Routine GameManager::FadeBlackScreenToDelete() {
  co_await Fade();
  if (auto* b = blackScreen.get()) b->gameObject()->SetActive(false);
  co_await engine::WaitSeconds(0.05);
  // The quest is read after the fade and the pause, so it is the one current at that moment, not
  // the one from when the routine began.
  auto* qm = Zemo_QuestManager::Instance;
  const Zemo_QuestData* quest = qm ? qm->currentQuest : nullptr;
  if (!quest || quest->afterBuyDialogues.empty()) co_return;
  // A quest with both flags set takes this branch; one with neither gets the fade alone.
  if (quest->isBlackPageAppear) {
    if (auto* dm = Zemo_DialogueManager::Instance)
      dm->StartDialogue(quest->afterBuyDialogues, [] {
        // The instance is looked up again because this runs when the dialogue calls back, after
        // the routine has moved on.
        if (auto* q = Zemo_QuestManager::Instance) q->NextQuest();
      });
  } else if (quest->isAtCafe) {
    // Runs as this component's routine, so it goes on while the quest point is hidden.
    if (auto* qp = qm->questPoint.get()) StartRoutine(qp->StartDialogue_Cafe());
  }
}

// Without a playerMovement, onEnd is dropped uncalled.
void GameManager::GoTargetPos(engine::Vec3 target, std::function<void()> onEnd) {
  if (auto* pm = playerMovement.get()) pm->GoPos(target, std::move(onEnd));
}

engine::Routine GameManager::ResetTapCounter() {
  co_await engine::WaitSeconds(resetTimer);
  tapCounter = 0;
}

// A second press before a pending reset clears the count makes the player run. Were resetTimer
// 0.3, presses at 0 and 0.2 s would run, while presses at 0 and 0.5 s would both walk.
void GameManager::Press(bool left) {
  auto* pm = playerMovement.get();
  if (!pm) return;
  pm->isMoving = true;
  (left ? pm->_moveLeft : pm->_moveRight) = true;
  if (auto* step = FootStep_Source.get()) {
    step->SetPitch(1);
    step->Play();
  }
  StartRoutine(ResetTapCounter());
  ++tapCounter;
  if (tapCounter >= 2) {
    pm->isRunning = true;
    if (auto* step = FootStep_Source.get()) {
      // Running replays the same footstep source at one and a half times the pitch, replacing the
      // walking pitch set above.
      step->SetPitch(1.5f);
      step->Play();
    }
  }
}

// The tap count is left alone here, so letting go between two quick presses does not spoil the
// run.
void GameManager::Release(bool left) {
  auto* pm = playerMovement.get();
  if (!pm) return;
  pm->isMoving = false;
  if (auto* step = FootStep_Source.get()) step->Stop();
  (left ? pm->_moveLeft : pm->_moveRight) = false;
  pm->isRunning = false;
  // Clearing the flags does not itself change the body's velocity, so it is zeroed here to stop
  // the player at once.
  if (auto* rb = pm->_rb.get()) rb->velocity = {0, 0};
}

void GameManager::ShowTownPlaces(bool shown) {
  Show(melvraPoint, shown);
  Show(dornikPoint, shown);
  Show(karvoPoint, shown);
  Show(workPoint, shown);
  // The pointer belongs to the work manager but must appear and vanish together with workPoint.
  if (auto* wm = workManager.get()) Show(wm->workPointerPrefab, shown);
}

// A false argument leaves its group as it is rather than hiding it: (true, false, false) shows
// shagerdPoint and touches nothing else. HidePlaces reads its arguments the same way.
void GameManager::ShowPlaces(bool apprentice, bool promotions, bool gameplay) {
  if (apprentice) Show(shagerdPoint, true);
  if (promotions) ShowTownPlaces(true);
  if (gameplay) Show(gameplayPoint, true);
}

void GameManager::HidePlaces(bool apprentice, bool promotions, bool gameplay) {
  if (apprentice) Show(shagerdPoint, false);
  if (promotions) ShowTownPlaces(false);
  if (gameplay) Show(gameplayPoint, false);
}
