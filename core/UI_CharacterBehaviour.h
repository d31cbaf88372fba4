#pragma once
// A holder of an on-screen skeletal character: its object, its rectangle on the on-screen layer
// and two points at its left and right. It carries data only; nothing in the game reads it.

#include "engine/component.h"
#include "engine/gameobject.h"
#include "engine/widgets.h"

class UI_CharacterBehaviour : public engine::Component {
 public:
  static inline UI_CharacterBehaviour* Instance = nullptr;

  engine::Ref<engine::GameObject> characterObj;
  engine::Ref<engine::RectTransform> rectTransform;
  engine::Vec2 LeftPos, RightPos;

  void Fields(engine::FieldVisitor& v) override {
    v.Field("characterObj", characterObj);
    v.Field("rectTransform", rectTransform);
    v.Field("LeftPos", LeftPos);
    v.Field("RightPos", RightPos);
  }
  void Awake() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
};
