/*
 * Runs the town for the story: at start the saved quest index decides what is shown, and later
 * calls through TownListener show or hide places, change the steered body and run the fades.
 * Update turns desktop keys into presses of the walk buttons, while Press and Release set the
 * movement flags of whichever body `playerMovement` holds. The fades share Fade and differ in what
 * follows once the screen is black. Scene objects are held as references and looked up at each
 * use, so one that is gone skips its own step and leaves the rest running.
 */
#include "town/GameManager.h"

#include "apprentice/Zemo_NewShagerdManager.h"
#include "street/NewGameplay.h"

#include "town/BlackScreen.h"

#include "engine/camera.h"
#include "engine/log.h"
#include "engine/world.h"
#include "text/Numbers.h"
#include "story/Zemo_DialogueManager.h"
#include "story/Zemo_QuestManager.h"
#include "story/Zemo_QuestPoint.h"

namespace {
// An empty reference is skipped, so callers need not check which objects the scene has.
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
  v.Field("SFX_AudioSource", SFX_AudioSource);
  v.Field("BuyAudioSource", BuyAudioSource);
  v.Field("gameplayCoin_Source", gameplayCoin_Source);
  v.Field("coinCanvas", coinCanvas);
  v.Field("FootStep_Source", FootStep_Source);
  v.Field("shagerdObj", shagerdObj);
  v.Field("endSplash", endSplash);
  v.Field("shagerdActivePanel", shagerdActivePanel);
  v.Field("collectedCoinText", collectedCoinText);
  v.Field("taxi", taxi);
  v.Field("resetTimer", resetTimer);
  v.Field("ordinaryControls", ordinaryControls);
  v.Field("suitcaseControls", suitcaseControls);
  v.Field("walkControls", walkControls);
  v.Field("homeView", homeView);
  v.Field("suitcasePlayer", suitcasePlayer);
  v.Method("MoveLeft", [this] { MoveLeft(); });
  v.Method("MoveRight", [this] { MoveRight(); });
  v.Method("StopMovingLeft", [this] { StopMovingLeft(); });
  v.Method("StopMovingRight", [this] { StopMovingRight(); });
  v.Method("FadeToBlack", [this] { FadeToBlack(); });
  v.Method("FadeToBlackGAME", [this] { FadeToBlackGAME(); });
  // From a scene's control: a walk with nothing to do on arrival.
  v.MethodPoint("GoTargetPos", [this](engine::Vec2 p) { GoTargetPos({p.x, p.y, 0}, [] {}); });
}

void GameManager::Start() {
  auto* qm = Zemo_QuestManager::Instance;
  // Without a quest manager the town starts as at index 0, and the steps that need the manager are
  // left out.
  int index = qm ? qm->currentQuestIndex : 0;
  int count = qm ? static_cast<int>(qm->allQuests.size()) : 0;
  ShowTaxi(StoryIndex::TaxiWaits(index));
  // An index at or past the end of the list (a finished story) shows the end state.
  if (qm && index >= count) qm->ShowEndState();
  if (StoryIndex::StartsOnStreet(index) && qm)
    if (auto* qp = qm->questPoint.get()) qp->ShowStreetView(false);
  if (StoryIndex::DeliveriesRun(index)) {
    PlaceNextDelivery();
    ShowDeliveryGame();
  }
  if (auto* apprentice = Zemo_NewShagerdManager::Instance) apprentice->LoadShagerd();
  if (qm) qm->RecallPreviousQuest();
  Show(shagerdPoint, StoryIndex::ShowsApprenticePlace(index));
  ResetBlackScreen();
}

void GameManager::ResetBlackScreen() {
  if (auto* b = blackScreen.get()) {
    b->color = engine::Color::Black();
    b->gameObject()->SetActive(false);
  }
}

void GameManager::ShowTaxi(bool shown) { Show(taxi, shown); }

void GameManager::PlaceNextDelivery() {
  if (auto* street = NewGameplay::Instance) street->SpawnManager();
}

std::optional<TownListener::ViewSpan> GameManager::View() const {
  const Camera_Main* cam = mainCamera.get();
  if (!cam) return std::nullopt;
  return ViewSpan{cam->GetLeft().x, cam->GetRight().x};
}

void GameManager::PlaceCamera(engine::Vec3 position) {
  if (auto* cam = mainCamera.get()) cam->transform().SetPosition(position);
}

void GameManager::QuestBought() {
  if (auto* s = BuyAudioSource.get()) s->Play();
}

void GameManager::DeliveryPaid() {
  Show(coinCanvas, true);
  if (auto* s = gameplayCoin_Source.get()) s->Play();
}

void GameManager::HideCoinPop() { Show(coinCanvas, false); }

void GameManager::ShowEndSplash() { Show(endSplash, true); }

void GameManager::ShowApprenticeEarnings(int coins) {
  Show(shagerdActivePanel, true);
  if (auto* text = collectedCoinText.get()) text->text = PersianNumber(coins);
}

void GameManager::HideApprenticeEarnings() { Show(shagerdActivePanel, false); }

void GameManager::GoToWork() {
  auto* wm = workManager.get();
  if (auto* panel = wm ? wm->panel.get() : nullptr) panel->GoToWork();
}

void GameManager::ShowDeliveryGame() {
  Show(gameplayCapacity, true);
  Show(shagerdObj, true);
}

void GameManager::OpenDeliveries() {
  Show(gameplayTutorial, true);
  // The delivery game has just started: its order circles show, as on a later start.
  ShowDeliveryGame();
  Show(shagerdPoint, true);
}

// A null `next` changes nothing, so the town keeps its current body when no suitcase carrier is
// set.
void GameManager::UsePlayer(PlayerMovement* next) {
  if (!next) return;
  PlayerMovement* before = playerMovement.get();
  if (before && before != next) {
    // The stop calls act on `playerMovement`, so they must come before it is reassigned;
    // afterwards they would halt the new body and leave the old one's flags set.
    StopMovingLeft();
    StopMovingRight();
    before->Cancel();
    before->gameObject()->SetActive(false);
  }
  playerMovement = next;
  next->gameObject()->SetActive(true);
  bool suitcase = IsSuitcasePlayer(next);
  Show(ordinaryControls, !suitcase);
  Show(suitcaseControls, suitcase);
}

void GameManager::Update() {
  if (auto* walk = walkControls.get()) {
    const bool atHome = homeView && homeView->activeInHierarchy();
    // The two are equal just when the buttons are in the wrong state: shown at home, or hidden on
    // the street. The work is thus done once per change, and the walk is stopped first so that the
    // player does not go on under the home view.
    if (walk->activeSelf() == atHome) {
      if (atHome) {
        StopMovingLeft();
        StopMovingRight();
      }
      walk->SetActive(!atHome);
    }
  }
  // Desktop keys press and release the walk button of their side, exactly as a finger on it
  // would: only while that button is shown on the screen and not covered (not during a
  // dialogue, a ring or an open window, when the buttons are slid away or covered).
  auto& in = world().input;
  const char* keys[2][2] = {{"Left", "A"}, {"Right", "D"}};
  for (int side = 0; side < 2; ++side) {
    bool pressed = false, released = false, held = false;
    for (const char* key : keys[side]) {
      pressed = pressed || in.keyPressedThisFrame(key);
      released = released || in.keyReleasedThisFrame(key);
      held = held || in.keyHeld(key);
    }
    // The pressed button is remembered, so the release reaches that same one even if it has since
    // been covered, hidden or replaced by the other set. A second key of the side finds it set and
    // does not press again.
    engine::Ref<engine::Button>& byKey = keyPressedButtons_[side];
    if (pressed && !byKey)
      if (engine::Button* b = WalkButtonUnderFinger(side == 0)) {
        byKey = b;
        b->pressed = true;
        b->PointerDown(engine::ScreenRect(b->gameObject()).Center());
      }
    // Both keys of a side share one press: with Left and A down, letting A go leaves `held` true,
    // and the button is released only when Left is up too.
    if (released && !held)
      if (engine::Button* b = byKey.get()) {
        byKey = nullptr;
        b->pressed = false;
        b->PointerUp(engine::ScreenRect(b->gameObject()).Center(), true);
      }
  }
}

// Picks the set that belongs to the steered body and tests the button's centre as a tap would. The
// climb through the parents stops at the first Selectable, so an icon inside the button counts as
// the button, while another control on top of it gives null.
engine::Button* GameManager::WalkButtonUnderFinger(bool left) const {
  const engine::GameObject* controls =
      IsSuitcasePlayer(playerMovement.get()) ? suitcaseControls.get() : ordinaryControls.get();
  engine::GameObject* o = controls ? controls->FindChild(left ? "LeftButton" : "RightButton") : nullptr;
  auto* button = o ? o->GetComponent<engine::Button>() : nullptr;
  if (!button || !button->interactable || !o->activeInHierarchy()) return nullptr;
  engine::Vec2 c = engine::ScreenRect(o).Center();
  if (!world().screen.Contains(c)) return nullptr;
  // The press would land on the top-most widget there: the button itself, or what covers it.
  for (engine::GameObject* hit = world().HitTestWidgets(c); hit; hit = hit->parent())
    if (auto* s = hit->GetComponent<engine::Selectable>()) return s == button ? button : nullptr;
  return nullptr;
}

engine::Routine GameManager::Fade() { return RaiseBlackScreen(world(), blackScreen, fadeDuration); }

engine::Routine GameManager::FadeBlackScreenToStart() {
  co_await Fade();
  // A town on its way to another scene stays black until that scene is there: put away, the town
  // would show again for the rest of the wait, its controls live.
  if (leaving_) co_return;
  if (auto* b = blackScreen.get()) b->gameObject()->SetActive(false);
}

engine::Routine GameManager::FadeBlackScreenToStartGame() {
  co_await Fade();
  // The view is switched and the black screen put away with no wait between them, so the old view
  // does not flash up.
  if (auto* qm = Zemo_QuestManager::Instance)
    if (auto* qp = qm->questPoint.get()) qp->ShowStreetView(true);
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
  // What follows the purchase is the story's; awaited here, its wait for the cafe's frame is this
  // never-hidden controller's (see docs/architecture.md, Routines).
  if (auto* qm = Zemo_QuestManager::Instance) co_await qm->AfterPurchaseFade();
}

// With no steered body nothing walks and `onEnd` is not called.
void GameManager::GoTargetPos(engine::Vec3 target, std::function<void()> onEnd) {
  if (auto* pm = playerMovement.get()) pm->GoPos(target, std::move(onEnd));
}

engine::Routine GameManager::ResetTapCounter() {
  co_await engine::WaitSeconds(resetTimer);
  tapCounter = 0;
}

void GameManager::Press(bool left) {
  auto* pm = playerMovement.get();
  if (!pm) return;
  pm->isMoving = true;
  (left ? pm->_moveLeft : pm->_moveRight) = true;
  if (auto* step = FootStep_Source.get()) {
    step->SetPitch(1);
    step->Play();
  }
  // Each press starts its own timer, and both sides share the counter, so left then right also
  // counts as a double tap. With 0.5 s, presses at 0 and 0.3 s make it 2 and the player runs; with
  // presses at 0 and 0.6 s it was cleared at 0.5, so the second counts as 1 and walks.
  StartRoutine(ResetTapCounter());
  ++tapCounter;
  if (tapCounter >= 2) {
    pm->isRunning = true;
    if (auto* step = FootStep_Source.get()) {
      step->SetPitch(1.5f);
      step->Play();
    }
  }
}

void GameManager::Release(bool left) {
  auto* pm = playerMovement.get();
  if (!pm) return;
  pm->isMoving = false;
  if (auto* step = FootStep_Source.get()) step->Stop();
  (left ? pm->_moveLeft : pm->_moveRight) = false;
  pm->isRunning = false;
  // The velocity is zeroed along with the flags, so the body does not coast on what the walk gave
  // it.
  if (auto* rb = pm->_rb.get()) rb->velocity = {0, 0};
}

void GameManager::ShowTownPlaces(bool shown) {
  Show(melvraPoint, shown);
  Show(dornikPoint, shown);
  Show(karvoPoint, shown);
  Show(workPoint, shown);
  if (auto* wm = workManager.get()) Show(wm->workPointerPrefab, shown);
}

// A false argument leaves its places as they are; it does not hide them.
void GameManager::ShowPlaces(bool apprentice, bool promotions, bool gameplay) {
  if (apprentice) Show(shagerdPoint, true);
  if (promotions) ShowTownPlaces(true);
  if (gameplay) Show(gameplayPoint, true);
}

void GameManager::ShowPlacesAfterDialogue(int questIndex) {
  // This sets the apprentice's place either way, hiding it at an index that does not have it. The
  // street gameplay point can only be shown by the next call, since a false there leaves it as it
  // was.
  Show(shagerdPoint, StoryIndex::ShowsApprenticePlace(questIndex));
  ShowPlaces(false, true, StoryIndex::DeliveriesRun(questIndex));
}

void GameManager::HidePlaces(bool apprentice, bool promotions, bool gameplay) {
  if (apprentice) Show(shagerdPoint, false);
  if (promotions) ShowTownPlaces(false);
  if (gameplay) Show(gameplayPoint, false);
}
