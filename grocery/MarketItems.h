#pragma once
// One item on the shelves of the counter's set-up: tapping it offers it to the customers, and its
// sound plays when it is served.

#include "engine/audio.h"
#include "grocery/ShelfItem.h"

class MarketItems : public ShelfItem {
 public:
  engine::AudioClipAsset audioClip;  // played when the item is served

  void Fields(engine::FieldVisitor& v) override {
    ShelfItem::Fields(v);
    v.Field("audioClip", audioClip);
  }
  void Start() override;
  void OnClick() override;
};
