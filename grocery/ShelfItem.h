#pragma once
// What every item on the shop's shelves has, in either set-up: its identifier, its Persian name
// for an order box, the item on the shelf, and a single copy of it with its carrier (the counter's
// set-up flies the copy to the served box; the self-timed boxes' leaves it hidden).
// MarketItems (the counter's set-up, tapped on its own) and Torvan_Items (the self-timed boxes',
// tapped through New_ItemClickHandler) add what their set-up needs.

#include <string>

#include "engine/component.h"
#include "engine/gameobject.h"
#include "engine/render.h"

class ShelfItem : public engine::Component {
 public:
  std::string mainName;                            // the item's identifier; taps are judged by it
  std::string farsiName;                           // its Persian name, shown in an order box
  engine::Ref<engine::SpriteRenderer> mainSprite;  // the item on the shelf
  engine::Ref<engine::SpriteRenderer> oneSprite;   // one copy, shown while it flies to a box
  engine::Ref<engine::GameObject> itemPos;         // carries the copy

  void Fields(engine::FieldVisitor& v) override {
    v.Field("mainName", mainName);
    v.Field("farsiName", farsiName);
    v.Field("mainSprite", mainSprite);
    v.Field("oneSprite", oneSprite);
    v.Field("itemPos", itemPos);
  }
};
