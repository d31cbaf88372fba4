#pragma once
// The apprentice's place in the town: his stall and the boy himself. A tap on either walks the
// player there; on arrival a hired apprentice greets the player and hands over his coins, and
// without one the player hears his introduction and the hiring panel opens.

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
  // Seconds a hire stays confirmed on the panel before it closes.
  static constexpr double kConfirmSeconds = 1.5;

  engine::Ref<engine::GameObject> shagerdPanel;
  // The line that replaces `note` while a hire is confirmed; both optional.
  engine::Ref<engine::GameObject> confirmation;
  engine::Ref<engine::GameObject> note;

  void Fields(engine::FieldVisitor& v) override {
    v.Field("shagerdPanel", shagerdPanel);
    v.Field("confirmation", confirmation);
    v.Field("note", note);
    v.Method("OpenShagerdPanel", [this] { OpenShagerdPanel(); });
    v.Method("CancelPanel", [this] { CancelPanel(); });
    v.Method("ChooseNormal", [this] { Choose(false); });
    v.Method("ChooseVIP", [this] { Choose(true); });
    v.Method("ShagerdActive", [this] { ShagerdActive(); });
  }
  void OpenShagerdPanel();
  void CancelPanel();
  // A choice hires that kind of apprentice at once: his card's mark and the confirmation line show
  // for kConfirmSeconds, then the panel closes. Choices during the confirmation are ignored.
  void Choose(bool vip);
  // A control of the panel with no effect on the game.
  void ShagerdActive();
  bool Confirming() const { return confirming_; }
  // Hidden mid-confirmation (the pause, a scene change): the hire stands, the line goes.
  void OnDisable() override {
    confirming_ = false;
    ShowConfirmation(false);
  }

 private:
  engine::Routine CloseAfterConfirmation();
  void ShowConfirmation(bool shown);
  bool confirming_ = false;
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

// The apprentice boy standing by his stall: a tap on him is a tap on his place.
class ShagerdBoy : public engine::Component {
 public:
  engine::Ref<ClickablePoint_Shagerd> point;

  void Fields(engine::FieldVisitor& v) override { v.Field("point", point); }
  void CheckContent(const std::function<void(const std::string&, const std::string&)>& report) override {
    if (!point) report("/point", "names no apprentice's place");
  }
  // Only while his place can be tapped (it hides during dialogues and before it is open).
  void OnClick() override;
};
