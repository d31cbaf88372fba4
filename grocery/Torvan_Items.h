#pragma once
// One item on the shelves of a shop with self-timed order boxes. Taps are judged by `mainName`.

#include <string>

#include "engine/component.h"
#include "engine/gameobject.h"
#include "engine/render.h"

class Torvan_Items : public engine::Component {
 public:
  std::string mainName;                            // the identifier that taps are judged by
  std::string farsiName;                           // the Persian name shown in an order box
  engine::Ref<engine::SpriteRenderer> mainSprite;  // the item on the shelf
  engine::Ref<engine::SpriteRenderer> oneSprite;   // a single copy of it
  engine::Ref<engine::GameObject> itemPos;         // carries the copy

  void Fields(engine::FieldVisitor& v) override {
    v.Field("mainName", mainName);
    v.Field("farsiName", farsiName);
    v.Field("mainSprite", mainSprite);
    v.Field("oneSprite", oneSprite);
    v.Field("itemPos", itemPos);
  }

  // Whether the pointer is over any on-screen widget now.
  bool IsMouseOverUI() const;
};
