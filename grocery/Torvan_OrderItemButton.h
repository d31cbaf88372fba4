#pragma once
// A control's bindable form of Torvan_CustomerManager.CheckOrderItem(_item): a scene event
// carries no argument, so the item is this component's setting, and the control's event calls
// its "CheckOrderItem".

#include "engine/component.h"
#include "grocery/Torvan_Items.h"

class Torvan_OrderItemButton : public engine::Component {
 public:
  // The shelf item that this control stands for; a control with none matches only while no order
  // is open, so it opens the first one.
  engine::Ref<Torvan_Items> item;

  void Fields(engine::FieldVisitor& v) override;
  void CheckOrderItem();
};
