/*
 * Deals faces and orders to the boxes, then replaces them one box at a time as taps match.
 * currentOrders holds an index into items for each box; ShowOrder writes it together with the
 * text, and OnClickItem compares taps with it. Start sizes that list and makes the opening deal.
 */
#include "grocery/New_CustomerOrderSystem.h"

#include "engine/world.h"
#include "grocery/ShopDraws.h"

void New_CustomerOrderSystem::Fields(engine::FieldVisitor& v) {
  v.Field("customerBoxes", customerBoxes);
  v.Field("items", items);
  v.Field("heads", heads);
  v.Method("FillCustomerBoxes", [this] { FillCustomerBoxes(); });
  v.Method("SelectRandomHead", [this] { SelectRandomHead(); });
  v.Method("SelectRandomItem", [this] { SelectRandomItem(); });
}

void New_CustomerOrderSystem::CheckContent(const std::function<void(const std::string&, const std::string&)>& report) {
  shop_draws::CheckPoolSize(report, "/heads", heads.size(), 4, "faces");
  shop_draws::CheckPoolSize(report, "/items", items.size(), 3, "items");
  shop_draws::CheckEntries(report, "/customerBoxes", customerBoxes);
  shop_draws::CheckEntries(report, "/items", items);
}

void New_CustomerOrderSystem::Start() {
  // Sized before the first deal, because ShowOrder drops an index whose box has no slot here.
  currentOrders.assign(customerBoxes.size(), 0);
  FillCustomerBoxes();
}

void New_CustomerOrderSystem::FillCustomerBoxes() {
  // Both calls redraw all the boxes, so 3 boxes get 3 passes: 9 faces and 9 orders are drawn
  // through the histories, and the last 3 of each stay.
  for (size_t pass = 0; pass < customerBoxes.size(); ++pass) {
    SelectRandomHead();
    SelectRandomItem();
  }
}

void New_CustomerOrderSystem::ShowFace(size_t box, const engine::ImageAsset& face) {
  auto* b = box < customerBoxes.size() ? customerBoxes[box].get() : nullptr;
  if (auto* head = b ? b->Head.get() : nullptr) head->image = face;
}

void New_CustomerOrderSystem::ShowOrder(size_t box, int itemIndex) {
  auto* b = box < customerBoxes.size() ? customerBoxes[box].get() : nullptr;
  auto* item = itemIndex >= 0 && itemIndex < static_cast<int>(items.size())
                   ? items[static_cast<size_t>(itemIndex)].get()
                   : nullptr;
  if (auto* text = b ? b->itemText.get() : nullptr) text->text = item ? item->farsiName : std::string();
  if (box < currentOrders.size()) currentOrders[box] = itemIndex;
}

void New_CustomerOrderSystem::SelectRandomHead() {
  if (heads.empty()) return;
  const int count = static_cast<int>(heads.size());
  for (size_t i = 0; i < customerBoxes.size(); ++i) {
    ShowFace(i, recentHeads.Draw([&] { return heads[static_cast<size_t>(world().random.Range(count))]; }));
  }
}

void New_CustomerOrderSystem::SelectRandomItem() {
  if (items.empty()) return;
  const int count = static_cast<int>(items.size());
  // If the last three items were 5, 2 and 0, newest first, a draw of 2 is rejected; a draw of 1 is
  // kept, the history becomes 1, 5, 2, and item 0 may come again for the next box.
  for (size_t i = 0; i < customerBoxes.size(); ++i) {
    // Drawn by index, since a box keeps the index of its order; judged by the item it names.
    const int index =
        engine::DrawAvoiding([&] { return world().random.Range(count); },
                             [&](int drawn) { return recentItems.Holds(items[static_cast<size_t>(drawn)]); });
    recentItems.Remember(items[static_cast<size_t>(index)]);
    ShowOrder(i, index);
  }
}

// With orders 2, 5, 2 a tap on item 2 changes box 0 alone, and box 2 waits for another tap. An
// index that no box holds changes nothing.
void New_CustomerOrderSystem::OnClickItem(int itemIndex) {
  for (size_t i = 0; i < customerBoxes.size() && i < currentOrders.size(); ++i) {
    if (currentOrders[i] != itemIndex) continue;
    // The served box's next face and order are drawn without the histories.
    if (!heads.empty()) ShowFace(i, heads[static_cast<size_t>(world().random.Range(static_cast<int>(heads.size())))]);
    if (!items.empty()) ShowOrder(i, world().random.Range(static_cast<int>(items.size())));
    return;
  }
}
