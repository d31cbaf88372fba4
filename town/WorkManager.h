#pragma once
// The work point's data: its panel, the pointer that floats over the shop and the point in front
// of the shop's door where the pointer stands and the player is walked to.

#include "town/WorkPanel.h"
#include "engine/component.h"
#include "engine/gameobject.h"

class WorkManager : public engine::Component {
 public:
  engine::Ref<WorkPanel> panel;
  engine::Ref<engine::GameObject> workPointerPrefab;
  engine::Vec3 workPointerPos;

  void Fields(engine::FieldVisitor& v) override {
    v.Field("panel", panel);
    v.Field("workPointerPrefab", workPointerPrefab);
    v.Field("workPointerPos", workPointerPos);
  }
  void Start() override {
    if (auto* p = workPointerPrefab.get()) p->transform().SetPosition(workPointerPos);
  }
};
