#pragma once
// One kind of customer, in either set-up of the shop: a face and a voice. The two set-ups' scenes
// name the voice differently (MarketCustomers' "customerSound", Torvan_Customer's "sounds"); the
// rest is the same.

#include "engine/component.h"
#include "grocery/Torvan_CustomersSounds.h"

class ShopCustomer : public engine::Component {
 public:
  engine::ImageAsset head;
  engine::Ref<Torvan_CustomersSounds> sounds;

  void Fields(engine::FieldVisitor& v) override {
    v.Field("head", head);
    v.Field(soundsField_, sounds);
  }
  // Speaks a line of the mood, its words in `bubble` (the speaker's card's) while spoken.
  void PlaySound(Torvan_CustomersSounds::CustomerState mood, SpeechBubble* bubble = nullptr) {
    if (auto* s = sounds.get()) s->PlaySound(mood, bubble);
  }

 protected:
  // `soundsField`: the name that the type's scenes give the voice.
  explicit ShopCustomer(const char* soundsField) : soundsField_(soundsField) {}

 private:
  const char* soundsField_;
};
