#pragma once
// The tappable grocery shop. A tap walks the player to the work point in front of the shop's door
// and opens the work panel 0.8 s later, whether or not the player has arrived by then.

#include "engine/component.h"

class ClickablePoint_Work : public engine::Component {
 public:
  bool isMoving = false;
  float stopDistance = 3.2f;
  engine::Vec2 workPos;

  void Fields(engine::FieldVisitor& v) override {
    v.Field("stopDistance", stopDistance);
    v.MethodPoint("MoveToWorkPointPosition", [this](engine::Vec2 p) { MoveToWorkPointPosition(p); });
  }
  void OnClick() override;
  void Update() override;
  void MoveToWorkPointPosition(engine::Vec2 _pos) {
    workPos = _pos;
    isMoving = true;
  }

 private:
  engine::Routine OpenPanelWithDelay();
};
