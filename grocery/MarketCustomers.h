/*
 * MarketManager copies the head image into an order box and passes a mood to PlaySound, which
 * stays silent when no customerSound is set.
 */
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
  void PlaySound(Torvan_CustomersSounds::CustomerState mood) {
    if (auto* s = customerSound.get()) s->PlaySound(mood);
  }
};
