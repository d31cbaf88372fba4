#pragma once
// The tappable grocery shop. A tap walks the player to the work point in front of the shop's door
// and opens the work panel 0.8 s later, whether or not the player has arrived by then.

#include "core/WalkToPlace.h"

class ClickablePoint_Work : public WalkToPlace {
 public:
  engine::Vec2 workPos;

  void Fields(engine::FieldVisitor& v) override {
    v.Field("stopDistance", stopDistance);
    v.MethodPoint("MoveToWorkPointPosition", [this](engine::Vec2 p) { MoveToWorkPointPosition(p); });
  }
  void OnClick() override;
  void MoveToWorkPointPosition(engine::Vec2 _pos) {
    workPos = _pos;
    isMoving = true;
  }

 protected:
  std::optional<Leg> CurrentLeg() override;
  bool HasArrived(float playerX, const Leg& leg) const override;
  // The movement component clears "walk" in its next physics step.
  void OnArrival(PlayerMovement&, float) override {}

 private:
  engine::Routine OpenPanelWithDelay();
};
