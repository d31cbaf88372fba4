#pragma once
// The apprentice's place in the town. A tap walks the player there; on arrival a hired apprentice
// greets the player and hands over his coins, and without one the player hears his introduction
// and the hiring panel opens.

#include "core/WalkToPlace.h"
#include "engine/component.h"
#include "engine/gameobject.h"

class ShagerdPanel;

class ShagerdManager : public engine::Component {
 public:
  engine::Ref<ShagerdPanel> shagerdPanel;
  engine::Ref<engine::GameObject> shagerdPoint;
  engine::Vec3 shagerdPointerPos;

  void Fields(engine::FieldVisitor& v) override {
    v.Field("shagerdPanel", shagerdPanel);
    v.Field("shagerdPoint", shagerdPoint);
    v.Field("shagerdPointerPos", shagerdPointerPos);
    v.Method("InstantiateShagerdPointer", [this] { InstantiateShagerdPointer(); });
  }
  void Start() override { InstantiateShagerdPointer(); }
  void InstantiateShagerdPointer() {
    if (auto* p = shagerdPoint.get()) p->transform().SetPosition(shagerdPointerPos);
  }
};

class ShagerdPanel : public engine::Component {
 public:
  engine::Ref<engine::GameObject> shagerdPanel;

  void Fields(engine::FieldVisitor& v) override {
    v.Field("shagerdPanel", shagerdPanel);
    v.Method("OpenShagerdPanel", [this] { OpenShagerdPanel(); });
    v.Method("CancelPanel", [this] { CancelPanel(); });
    v.Method("ChooseNormal", [this] { Choose(false); });
    v.Method("ChooseVIP", [this] { Choose(true); });
    v.Method("ShagerdActive", [this] { ShagerdActive(); });
  }
  void OpenShagerdPanel();
  void CancelPanel();
  // A choice hides the panel first, then hires that kind of apprentice.
  void Choose(bool vip);
  // A control of the panel with no effect on the game.
  void ShagerdActive();
};

class ClickablePoint_Shagerd : public WalkToPlace {
 public:
  engine::Vec2 shagerdPos;
  engine::Ref<ShagerdManager> shagerdManager;

  void Fields(engine::FieldVisitor& v) override {
    v.Field("stopDistance", stopDistance);
    v.Field("shagerdManager", shagerdManager);
    v.MethodPoint("MoveToShagerdPointPosition", [this](engine::Vec2 p) { MoveToShagerdPointPosition(p); });
    v.Method("CheckShagerdPurchase", [this] { CheckShagerdPurchase(); });
  }
  void OnClick() override;
  void MoveToShagerdPointPosition(engine::Vec2 _pos) {
    shagerdPos = _pos;
    isMoving = true;
  }
  engine::Routine StartDialogueWithDelay();
  engine::Routine OpenShagerdWindowWithDelay();
  // The hand-over of the older apprentice record: his greeting, then his coins.
  void CheckShagerdPurchase();

 protected:
  // The step goes to `shagerdPos`; arrival is measured from the manager's pointer position.
  std::optional<Leg> CurrentLeg() override;
  bool HidesDuringDialogues() const override { return true; }
  // The apprentice turns to face the walking player.
  void OnStep(PlayerMovement& player, bool right) override;
  // A hired apprentice greets the player and hands over his coins; without one the player hears
  // his introduction and the hiring panel opens.
  void OnArrival(PlayerMovement& player, float playerX) override;
};
