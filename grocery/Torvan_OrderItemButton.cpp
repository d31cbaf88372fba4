/*
 * Forwards a control's event, with the item set on it, to the current Torvan_CustomerManager;
 * without one, nothing happens.
 */
#include "grocery/Torvan_OrderItemButton.h"

#include "grocery/Torvan_CustomerManager.h"

void Torvan_OrderItemButton::Fields(engine::FieldVisitor& v) {
  v.Field("item", item);
  v.Method("CheckOrderItem", [this] { CheckOrderItem(); });
}

void Torvan_OrderItemButton::CheckOrderItem() {
  if (auto* m = Torvan_CustomerManager::Instance) m->CheckOrderItem(item.get());
}
