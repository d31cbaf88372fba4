#pragma once
// The street delivery game: the player carries a few orders (the capacity bar's circles) and hands
// one over at the gameplay point, a marker at a house door or beside a passer-by, for 20 coins.
// Used up orders are refilled at the refresh point.

#include <vector>

#include "core/WalkToPlace.h"
#include "engine/audio.h"
#include "engine/component.h"
#include "engine/gameobject.h"

class ClickablePoint_GamePlay;
class GameplayCapacity;

class NewGameplay : public engine::Component {
 public:
  static inline NewGameplay* Instance = nullptr;

  float aberY = -0.5f;
  float distanceFromPlayer = 8;
  float distanceToDelete = 1000;
  engine::Ref<engine::AudioSource> refreshOrders_ASource, clickEmptyOrder_ASource;
  engine::Ref<ClickablePoint_GamePlay> clickablePoint;
  engine::Ref<GameplayCapacity> gameplayCapacity;
  std::vector<engine::Ref<engine::GameObject>> abers;         // passer-by templates
  std::vector<engine::Ref<engine::GameObject>> aberSpawnPos;  // where a passer-by may stand
  std::vector<engine::Ref<engine::GameObject>> homeSpawnPos;  // house doors
  engine::Ref<engine::GameObject> currentAber, lastAber, lastAberSpawnPos;

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override {
    Instance = this;
    distanceToDelete = 1000;
  }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
  void Start() override;
  // The parcel over the target shows only while an order is in hand: with none there is nothing
  // to deliver and the crate is the way on. The target stays placed (a tap there still says that
  // no order is left) and the parcel comes back with the next refill.
  void Update() override;

  void SpawnManager();
  void SpawnAber();
  void HomePosSpawn();
  void CheckDistanceToDelete();
  void CheckAberRotation();
  // The passer-by just delivered to stays behind until the player is a little way off.
  void LeaveDeliveredBehind() {
    lastAber = currentAber;
    distanceToDelete = 20;
  }

 private:
  engine::GameObject* Marker() const;
  engine::Vec3 PlayerPosition() const;
  int parcelShown_ = -1;  // unknown until the first update
};

// The order circles: a shown circle is an order in hand, used from the first to the last. The
// orders in hand are kept in the saved store, so they outlive a trip to the shop or the menu and
// a restart.
class GameplayCapacity : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> fullCircles;
  engine::Ref<engine::GameObject> panelEmpty;
  int currentIndex = 0;

  void Fields(engine::FieldVisitor& v) override {
    v.Field("fullCircles", fullCircles);
    v.Field("panelEmpty", panelEmpty);
    v.Method("SetCirclesEmpty", [this] { SetCirclesEmpty(); });
    v.Method("RefreshCircles", [this] { RefreshCircles(); });
    v.Method("DisappearFulls", [this] { DisappearFulls(); });
    v.Method("ShowErrorEmpty", [this] { StartRoutine(ShowErrorEmpty()); });
  }
  void SetCirclesEmpty();
  // Shows the orders in hand as saved (none when nothing is saved): the last circles, as if the
  // first ones had been used.
  void ShowCarriedOrders();
  int OrdersInHand() const { return static_cast<int>(fullCircles.size()) - currentIndex; }
  void RefreshCircles();
  void DisappearFulls();
  bool AreAllObjectsInactive() const;
  engine::Routine ShowErrorEmpty();

 private:
  void SaveOrdersInHand();
};

// The two markers' starting places and the refresh point's visibility.
class GameplayManager : public engine::Component {
 public:
  engine::Ref<engine::GameObject> gameplayPoint, gameplayPointRefreshPoint, gameplayTutorial;
  engine::Vec3 gameplayPointerPos, gameplayPointerRefreshCircle;

  void Fields(engine::FieldVisitor& v) override {
    v.Field("gameplayPoint", gameplayPoint);
    v.Field("gameplayPointRefreshPoint", gameplayPointRefreshPoint);
    v.Field("gameplayTutorial", gameplayTutorial);
    v.Field("gameplayPointerPos", gameplayPointerPos);
    v.Field("gameplayPointerRefreshCircle", gameplayPointerRefreshCircle);
    v.Method("CloseTutorial", [this] {
      if (auto* t = gameplayTutorial.get()) t->SetActive(false);
    });
    v.Method("InstantiateGameplayPointer", [this] { InstantiateGameplayPointer(); });
    v.Method("InstantiateGameplayPointerRefreshPoint", [this] { InstantiateGameplayPointerRefreshPoint(); });
  }
  void Start() override;
  void Update() override;
  void InstantiateGameplayPointer() {
    if (auto* p = gameplayPoint.get()) p->transform().SetPosition(gameplayPointerPos);
  }
  void InstantiateGameplayPointerRefreshPoint() {
    if (auto* p = gameplayPointRefreshPoint.get()) p->transform().SetPosition(gameplayPointerRefreshCircle);
  }

 private:
  void ShowRefreshPoint();
};

// Tap, walk and arrival at the gameplay point (a delivery) and at the refresh point (a refill).
// The step goes to `aberPos`; arrival is measured from the point's own place.
class ClickablePointWalk : public WalkToPlace {
 public:
  engine::Vec2 aberPos;

  void Fields(engine::FieldVisitor& v) override {
    v.Field("stopDistance", stopDistance);
    v.MethodPoint(SetTargetMethod(), [this](engine::Vec2 p) {
      aberPos = p;
      isMoving = true;
    });
  }
  void OnClick() override;

 protected:
  std::optional<Leg> CurrentLeg() override;
  void OnStep(PlayerMovement&, bool) override { WalkingFrame(); }
  void OnArrival(PlayerMovement& player, float playerX) override;
  virtual void Arrive() = 0;
  virtual void WalkingFrame() {}
  // The set-target operation's name (MoveToGameplayPointPosition and its refresh kin).
  virtual const char* SetTargetMethod() const = 0;
};

class ClickablePoint_GamePlay : public ClickablePointWalk {
 public:
  void MoveToGameplayPointPosition(engine::Vec2 _pos) {
    aberPos = _pos;
    isMoving = true;
  }

 protected:
  void Arrive() override;
  bool HidesDuringDialogues() const override { return true; }
  const char* SetTargetMethod() const override { return "MoveToGameplayPointPosition"; }
  void WalkingFrame() override {
    if (auto* g = NewGameplay::Instance) g->CheckDistanceToDelete();
  }

 private:
  // A delivery's reward: its coins with their sound and counter, then the next target.
  engine::Routine Deliver();
};

class ClickablePoint_RefreshPoints : public ClickablePointWalk {
 public:
  void MoveToGameplayPointRefreshPosition(engine::Vec2 _pos) {
    aberPos = _pos;
    isMoving = true;
  }

 protected:
  void Arrive() override;
  bool HidesDuringDialogues() const override { return false; }
  const char* SetTargetMethod() const override { return "MoveToGameplayPointRefreshPosition"; }
};
