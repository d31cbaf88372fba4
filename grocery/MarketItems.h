#pragma once
// One item on the shop's shelves: tapping it offers it to the customers.

#include <string>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/gameobject.h"
#include "engine/render.h"

class MarketItems : public engine::Component {
 public:
  std::string mainName;                          // the item's identifier
  std::string farsiName;                         // its Persian name, shown in an order box
  engine::Ref<engine::SpriteRenderer> mainSprite;  // the item on the shelf
  engine::Ref<engine::SpriteRenderer> oneSprite;   // one copy, shown while it flies to a box
  engine::Ref<engine::GameObject> itemPos;         // carries the flying copy
  engine::AudioClipAsset audioClip;              // played when the item is served

  void Fields(engine::FieldVisitor& v) override {
    v.Field("mainName", mainName);
    v.Field("farsiName", farsiName);
    v.Field("mainSprite", mainSprite);
    v.Field("oneSprite", oneSprite);
    v.Field("itemPos", itemPos);
    v.Field("audioClip", audioClip);
  }
  void Start() override;
  void OnClick() override;
};
