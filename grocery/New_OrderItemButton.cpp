/*
 * Passes the item index set on a control to New_CustomerOrderSystem, if there is one.
 */
#include "grocery/New_OrderItemButton.h"

#include "grocery/New_CustomerOrderSystem.h"

void New_OrderItemButton::Fields(engine::FieldVisitor& v) {
  v.Field("itemIndex", itemIndex);
  v.Method("OnClickItem", [this] { OnClickItem(); });
}

void New_OrderItemButton::CheckContent(const std::function<void(const std::string&, const std::string&)>& report) {
  // An index past the item list is not reported; it matches no drawn order.
  if (itemIndex < 0) report("/itemIndex", "an item index is 0 or more");
}

void New_OrderItemButton::OnClickItem() {
  if (auto* orders = New_CustomerOrderSystem::Instance) orders->OnClickItem(itemIndex);
}
