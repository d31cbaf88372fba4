#pragma once
// One kind of customer at a self-timed order box: a face and a voice.

#include "engine/component.h"
#include "grocery/Torvan_CustomersSounds.h"

class Torvan_Customer : public engine::Component {
 public:
  engine::ImageAsset head;
  engine::Ref<Torvan_CustomersSounds> sounds;

  void Fields(engine::FieldVisitor& v) override {
    v.Field("head", head);
    v.Field("sounds", sounds);
  }
  // Speaks a line of the mood, its words in `bubble` (the speaker's card's) while spoken.
  void PlaySound(Torvan_CustomersSounds::CustomerState mood, SpeechBubble* bubble = nullptr) {
    if (auto* s = sounds.get()) s->PlaySound(mood, bubble);
  }
};
