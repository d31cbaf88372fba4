#pragma once
// A control's bindable form of New_CustomerOrderSystem.OnClickItem(itemIndex): a scene event
// carries no argument, so the item index is this component's setting, and the control's event
// calls its "OnClickItem".

#include "engine/component.h"

class New_OrderItemButton : public engine::Component {
 public:
  int itemIndex = 0;  // the index into the order system's items that this control stands for

  void Fields(engine::FieldVisitor& v) override;
  void CheckContent(const std::function<void(const std::string&, const std::string&)>& report) override;
  void OnClickItem();
};
