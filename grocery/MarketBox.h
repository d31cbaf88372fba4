#pragma once
// One order box at the counter: the customer's face, the wanted item's Persian name, the
// picture that a served item flies to, and the speech bubble of the customer standing there.

#include "engine/component.h"
#include "engine/gameobject.h"
#include "engine/widgets.h"
#include "grocery/ShopEffects.h"

class MarketBox : public engine::Component {
 public:
  engine::Ref<engine::RtlText> itemText;
  engine::Ref<engine::Image> Head;
  engine::Ref<engine::GameObject> UI_ImageTransform;
  engine::Ref<SpeechBubble> bubble;  // optional

  void Fields(engine::FieldVisitor& v) override {
    v.Field("itemText", itemText);
    v.Field("Head", Head);
    v.Field("UI_ImageTransform", UI_ImageTransform);
    v.Field("bubble", bubble);
  }
};
