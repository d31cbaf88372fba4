#pragma once
// Back in the menu, as on Android: it closes the panel on top (the last shown of `panels`), and
// with none open it asks whether to leave the game; Back again, or «نه», keeps playing, «بله»
// leaves. Escape on the desktop does the same.

#include <vector>

#include "engine/component.h"
#include "engine/gameobject.h"

class LeaveConfirm : public engine::Component {
 public:
  engine::Ref<engine::GameObject> confirmPanel;
  // Panels Back closes before it asks, from bottom to top.
  std::vector<engine::Ref<engine::GameObject>> panels;

  void Fields(engine::FieldVisitor& v) override {
    v.Field("confirmPanel", confirmPanel);
    v.Field("panels", panels);
    v.Method("Leave", [this] { Leave(); });
    v.Method("Stay", [this] { Stay(); });
  }
  void Update() override;
  void Leave();
  void Stay();
};
