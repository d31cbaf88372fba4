#pragma once
// Makes a shelf item tappable for New_CustomerManager: a tap on the object's collider offers the
// item to the boxes.

#include "engine/component.h"
#include "grocery/Torvan_Items.h"

class New_ItemClickHandler : public engine::Component {
 public:
  engine::Ref<Torvan_Items> item;

  void Fields(engine::FieldVisitor& v) override { v.Field("item", item); }
  void CheckContent(const std::function<void(const std::string&, const std::string&)>& report) override {
    if (!item) report("/item", "names no shelf item");
  }
  void OnClick() override;
};
