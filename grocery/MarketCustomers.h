#pragma once
// One kind of customer: a face and a voice.

#include "engine/component.h"
#include "grocery/Torvan_CustomersSounds.h"

class MarketCustomers : public engine::Component {
 public:
  engine::ImageAsset head;
  engine::Ref<Torvan_CustomersSounds> customerSound;

  void Fields(engine::FieldVisitor& v) override {
    v.Field("head", head);
    v.Field("customerSound", customerSound);
  }
  // Speaks a line of the mood, its words in `bubble` (the speaker's card's) while spoken.
  void PlaySound(Torvan_CustomersSounds::CustomerState mood, SpeechBubble* bubble = nullptr) {
    if (auto* s = customerSound.get()) s->PlaySound(mood, bubble);
  }
};
