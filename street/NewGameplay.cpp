/*
 * Runs the delivery loop: SpawnManager puts the marker at a house door or beside a new passer-by,
 * a tap walks the player there, and arrival spends one order and starts the reward. The circles,
 * currentIndex and the saved count describe the same orders and are changed together in
 * GameplayCapacity. NewGameplay::Instance links the tappable points to that capacity. Orders come
 * back only in full, through the refresh point, whose visibility GameplayManager sets from the
 * quest index.
 */
#include "street/NewGameplay.h"

#include <algorithm>
#include <cmath>

#include "core/CoinManager.h"
#include "core/PlayerMovement.h"
#include "core/SavedState.h"
#include "core/StoryIndex.h"
#include "core/TownListener.h"
#include "engine/world.h"
#include "story/Zemo_DialogueManager.h"
#include "story/Zemo_QuestManager.h"
#include "story/Zemo_QuestPointerShower.h"

namespace {
constexpr int kDeliveryReward = 20;  // coins a delivery pays

int QuestIndex() {
  auto* qm = Zemo_QuestManager::Instance;
  return qm ? qm->currentQuestIndex : 0;
}
}  // namespace

void NewGameplay::Fields(engine::FieldVisitor& v) {
  // distanceToDelete is not bound here: Awake sets it to 1000 and LeaveDeliveredBehind to 20.
  v.Field("aberY", aberY);
  v.Field("distanceFromPlayer", distanceFromPlayer);
  v.Field("refreshOrders_ASource", refreshOrders_ASource);
  v.Field("clickEmptyOrder_ASource", clickEmptyOrder_ASource);
  v.Field("clickablePoint", clickablePoint);
  v.Field("gameplayCapacity", gameplayCapacity);
  v.Field("abers", abers);
  v.Field("aberSpawnPos", aberSpawnPos);
  v.Field("homeSpawnPos", homeSpawnPos);
  v.Method("SpawnManager", [this] { SpawnManager(); });
  v.Method("SpawnAber", [this] { SpawnAber(); });
  v.Method("HomePosSpawn", [this] { HomePosSpawn(); });
  v.Method("CheckDistanceToDelete", [this] { CheckDistanceToDelete(); });
  v.Method("CheckAberRotation", [this] { CheckAberRotation(); });
}

void NewGameplay::Start() {
  // GameplayCapacity has no Start of its own, so its saved orders are put back on the bar here.
  if (auto* c = gameplayCapacity.get()) c->ShowCarriedOrders();
}

void NewGameplay::Update() {
  auto* marker = Marker();
  auto* capacity = gameplayCapacity.get();
  if (!marker || !capacity) return;
  // The children are touched only when this value changes. parcelShown_ starts at -1, which
  // matches neither 0 nor 1, so the first update with a marker and a capacity applies the state.
  const int carrying = capacity->AreAllObjectsInactive() ? 0 : 1;
  if (carrying == parcelShown_) return;
  parcelShown_ = carrying;
  for (auto* part : marker->children()) part->SetActive(carrying != 0);
}

engine::GameObject* NewGameplay::Marker() const {
  TownListener* town = TownListener::Current();
  return town ? town->DeliveryPoint() : nullptr;
}

engine::Vec3 NewGameplay::PlayerPosition() const {
  auto* pm = TownListener::ActivePlayer();
  // Without an active player the origin stands in, and distances are measured from there.
  return pm ? pm->transform().position() : engine::Vec3{};
}

void NewGameplay::SpawnManager() {
  if (auto* p = clickablePoint.get()) p->gameObject()->SetActive(true);
  if (auto* m = Marker()) m->SetActive(true);
  if (auto* pointer = Zemo_QuestPointerShower::Instance) {
    if (auto* c = pointer->rightCircleGameplay.get()) c->gameObject()->SetActive(true);
    if (auto* c = pointer->leftCircleGameplay.get()) c->gameObject()->SetActive(true);
  }
  // About one target in four is a passer-by. The share can be lower, since SpawnAber falls back to
  // a door when it finds no template or spot.
  if (world().random.Range(0.0f, 1.0f) <= 0.25f)
    SpawnAber();
  else
    HomePosSpawn();
}

void NewGameplay::SpawnAber() {
  if (abers.empty() || aberSpawnPos.empty()) {
    HomePosSpawn();
    return;
  }
  engine::GameObject* templ = abers[static_cast<size_t>(world().random.Range(static_cast<int>(abers.size())))].get();
  // A spot is redrawn while it is the last one or too close to the player; when every draw
  // lands on such a spot (every spot may be near him), a house door is used instead.
  auto unfit = [&](const engine::GameObject* candidate) {
    // A null spot also counts as unfit. Before the first passer-by lastAberSpawnPos is null, so no
    // real spot is excluded as the last one.
    return !candidate || candidate == lastAberSpawnPos.get() ||
           engine::Vec3::Distance(candidate->transform().position(), PlayerPosition()) < distanceFromPlayer;
  };
  engine::GameObject* spot = engine::DrawAvoiding(
      [&] { return aberSpawnPos[static_cast<size_t>(world().random.Range(static_cast<int>(aberSpawnPos.size())))].get(); },
      unfit);
  // The draw gives up after a limited number of tries and may return an unfit spot, so the result
  // is tested once more.
  if (unfit(spot)) spot = nullptr;
  if (!templ || !spot) {
    HomePosSpawn();
    return;
  }
  engine::Vec3 at = spot->transform().position();
  engine::GameObject* aber = world().Instantiate(templ, at);
  aber->SetActive(true);
  aber->transform().SetRotationY(spot->transform().rotationY());
  currentAber = aber;
  lastAberSpawnPos = spot;
  // The marker takes the spot's x and z but keeps the fixed height aberY, as it does at a door.
  if (auto* m = Marker()) m->transform().SetPosition({at.x, aberY, at.z});
}

void NewGameplay::HomePosSpawn() {
  if (homeSpawnPos.empty()) return;
  auto* door = homeSpawnPos[static_cast<size_t>(world().random.Range(static_cast<int>(homeSpawnPos.size())))].get();
  if (!door) return;
  engine::Vec3 at = door->transform().position();
  if (auto* m = Marker()) m->transform().SetPosition({at.x, aberY, at.z});
}

void NewGameplay::CheckDistanceToDelete() {
  auto* last = lastAber.get();
  if (!last) return;
  // After a delivery the limit is 20, so the passer-by left behind is destroyed once the player is
  // more than 20 away. The check runs on walking frames toward the delivery point.
  if (engine::Vec3::Distance(last->transform().position(), PlayerPosition()) > distanceToDelete) {
    world().Destroy(last);
    lastAber = nullptr;
  }
}

void NewGameplay::CheckAberRotation() {
  auto* aber = currentAber.get();
  if (!aber) return;
  // Turns the passer-by toward the player: 0 when standing to his left, 180 when to his right or
  // at the same x.
  aber->transform().SetRotationY(aber->transform().position().x < PlayerPosition().x ? 0 : 180);
}

void GameplayCapacity::SetCirclesEmpty() {
  currentIndex = 0;
  for (auto& c : fullCircles)
    if (auto* o = c.get()) o->SetActive(false);
  // Zero is written directly because OrdersInHand, with currentIndex back at 0, would give the
  // full count.
  world().store.SetInt(SavedState::kOrdersCarried, 0);
}

void GameplayCapacity::ShowCarriedOrders() {
  const int count = static_cast<int>(fullCircles.size());
  // A stored count outside 0..circles (an edited or older save) is brought into that range.
  const int carried = std::clamp(world().store.GetInt(SavedState::kOrdersCarried, 0), 0, count);
  // With 5 circles and 2 orders carried, currentIndex becomes 3 and circles 3 and 4 are shown, so
  // the next delivery uses circle 3.
  currentIndex = count - carried;
  for (int i = 0; i < count; ++i)
    if (auto* o = fullCircles[static_cast<size_t>(i)].get()) o->SetActive(i >= currentIndex);
}

void GameplayCapacity::SaveOrdersInHand() { world().store.SetInt(SavedState::kOrdersCarried, OrdersInHand()); }

void GameplayCapacity::RefreshCircles() {
  // A refill sets the full count whatever was left; it does not add to it. currentIndex must be 0
  // before the save, which derives the count from it.
  currentIndex = 0;
  if (auto* g = NewGameplay::Instance)
    if (auto* s = g->refreshOrders_ASource.get()) s->Play();
  for (auto& c : fullCircles)
    if (auto* o = c.get()) o->SetActive(true);
  SaveOrdersInHand();
}

void GameplayCapacity::DisappearFulls() {
  auto* street = NewGameplay::Instance;
  if (auto* g = street ? street->gameObject()->GetComponent<GameplayManager>() : nullptr)
    if (auto* r = g->gameplayPointRefreshPoint.get()) r->SetActive(false);
  if (StoryIndex::IsDeliveryTutorial(QuestIndex())) {
    if (auto* qm = Zemo_QuestManager::Instance) qm->ShowQuestPoint(false);
    if (auto* pointer = Zemo_QuestPointerShower::Instance) pointer->HideCircles();
  }
  if (currentIndex < 0 || currentIndex >= static_cast<int>(fullCircles.size())) return;
  auto* circle = fullCircles[static_cast<size_t>(currentIndex)].get();
  // A circle already hidden is not spent again, so the index and the saved count stay put.
  // Otherwise, with 3 circles and currentIndex 1, circle 1 goes dark, the index becomes 2 and 1 is
  // saved.
  if (!circle || !circle->activeSelf()) return;
  circle->SetActive(false);
  ++currentIndex;
  SaveOrdersInHand();
}

bool GameplayCapacity::AreAllObjectsInactive() const {
  // Null entries are skipped, and an empty list counts as no orders.
  for (const auto& c : fullCircles)
    if (c && c->activeSelf()) return false;
  return true;
}

engine::Routine GameplayCapacity::ShowErrorEmpty() {
  if (auto* p = panelEmpty.get()) p->SetActive(true);
  co_await engine::WaitSeconds(1.5);
  // The panel is looked up again because it may have gone during the wait.
  if (auto* p = panelEmpty.get()) p->SetActive(false);
}

void GameplayManager::ShowRefreshPoint() {
  if (auto* r = gameplayPointRefreshPoint.get()) r->SetActive(StoryIndex::DeliveriesRun(QuestIndex()));
}

void GameplayManager::Start() {
  if (auto* p = gameplayPoint.get()) p->SetActive(false);
  InstantiateGameplayPointer();
  InstantiateGameplayPointerRefreshPoint();
  if (auto* t = gameplayTutorial.get()) t->SetActive(false);
  ShowRefreshPoint();
}

// Repeated each frame because the quest index can move on while the street is open.
void GameplayManager::Update() { ShowRefreshPoint(); }

void ClickablePointWalk::OnClick() {
  aberPos = transform().position().xy();
  isMoving = true;
}

// The first x is where the step goes, the second where arrival is measured. After a tap both are
// this point's x; they can differ when the target was set by method.
std::optional<WalkToPlace::Leg> ClickablePointWalk::CurrentLeg() { return Leg{aberPos.x, transform().position().x}; }

void ClickablePointWalk::OnArrival(PlayerMovement& player, float) {
  player.StandStill();
  if (auto* g = NewGameplay::Instance) g->CheckAberRotation();
  Arrive();
}

void ClickablePoint_GamePlay::Arrive() {
  auto* g = NewGameplay::Instance;
  auto* capacity = g ? g->gameplayCapacity.get() : nullptr;
  if (!capacity) return;
  // The empty case must come first: it plays its sound and shows the panel without spending an
  // order or paying.
  if (capacity->AreAllObjectsInactive()) {
    if (auto* s = g->clickEmptyOrder_ASource.get()) s->Play();
    capacity->StartRoutine(capacity->ShowErrorEmpty());
    return;
  }
  capacity->DisappearFulls();
  if (Zemo_DialogueManager::Instance) StartRoutine(Deliver());
}

engine::Routine ClickablePoint_GamePlay::Deliver() {
  co_await engine::NextFrame();
  auto& store = world().store;
  CoinManager::Add(store, kDeliveryReward);
  if (TownListener* town = TownListener::Current()) town->DeliveryPaid();
  // This must come before a new target is chosen: SpawnAber overwrites currentAber, and the
  // passer-by just served would no longer be reachable for removal.
  if (auto* street = NewGameplay::Instance) street->LeaveDeliveredBehind();
  co_await engine::WaitSeconds(0.5);
  if (auto* dm = Zemo_DialogueManager::Instance) dm->EndDialogue(Zemo_DialogueManager::DialogueEnd::kDeliveryReward);
}

void ClickablePoint_RefreshPoints::Arrive() {
  auto* g = NewGameplay::Instance;
  // The refill has no condition or cost here, so arriving with orders left also fills the bar.
  if (auto* capacity = g ? g->gameplayCapacity.get() : nullptr) capacity->RefreshCircles();
}
