/*
 * Keeps one order open and replaces it when the matching item is checked. ActiveCustomerAndOrder
 * picks a box, then a face, then an item, and each draw avoids its own recent picks. The items
 * come from Torvan_ItemsManager's shared instance, which must exist before an order opens.
 */
#include "grocery/Torvan_CustomerManager.h"

#include "engine/assert.h"
#include "engine/world.h"
#include "grocery/ShopDraws.h"
#include "grocery/Torvan_ItemsManager.h"

void Torvan_CustomerManager::Fields(engine::FieldVisitor& v) {
  v.Field("customersBox", customersBox);
  v.Field("heads", heads);
  v.Method("ActiveCustomerAndOrder", [this] { ActiveCustomerAndOrder(); });
  v.Method("SelectRandomItem", [this] { SelectRandomItem(); });
}

void Torvan_CustomerManager::CheckContent(const std::function<void(const std::string&, const std::string&)>& report) {
  if (customersBox.empty()) report("/customersBox", "an order needs at least one box to open in");
  // The 4 must match the size of recentHeads; five faces are the smallest pool accepted.
  shop_draws::CheckPoolSize(report, "/heads", heads.size(), 4, "faces");
  shop_draws::CheckEntries(report, "/customersBox", customersBox);
}

void Torvan_CustomerManager::Start() { recentHeads.Clear(); }

void Torvan_CustomerManager::CheckOrderItem(Torvan_Items* _item) {
  // Before the first order opens only a check with no item matches.
  if (_item == _selectedItem.get()) ActiveCustomerAndOrder();
}

void Torvan_CustomerManager::ActiveCustomerAndOrder() {
  if (customersBox.empty()) return;
  const int count = static_cast<int>(customersBox.size());
  // The last index starts at 0, so with three boxes the first order avoids box 0. With a single
  // box every draw repeats the last, and the cap on redraws lets it through.
  const int index = engine::DrawAvoiding([&] { return world().random.Range(count); },
                                         [&](int box) { return box == lastRandomCustomerIndex; });
  lastRandomCustomerIndex = index;
  auto* box = customersBox[static_cast<size_t>(index)].get();
  const engine::ImageAsset face = RandomHeadsSelection();
  if (auto* head = box ? box->Head.get() : nullptr) head->image = face;
  // Must come before the text is written, since it sets the item whose name is shown. If the shop
  // has no items, the previous order stays open.
  SelectRandomItem();
  if (auto* text = box ? box->itemText.get() : nullptr) text->text = _selectedItem ? _selectedItem->farsiName : "";
}

engine::ImageAsset Torvan_CustomerManager::RandomHeadsSelection() {
  // Leaves before a draw from an empty range; the box then gets an empty image.
  if (heads.empty()) return {};
  const int count = static_cast<int>(heads.size());
  return recentHeads.Draw([&] { return heads[static_cast<size_t>(world().random.Range(count))]; });
}

void Torvan_CustomerManager::SelectRandomItem() {
  auto* shop = Torvan_ItemsManager::Instance;
  KAVEL_FAIL_COND(!shop);
  if (shop->items.empty()) return;
  const auto& pool = shop->items;
  const int count = static_cast<int>(pool.size());
  // Draw also records the pick, so the next three draws avoid it. CheckOrderItem compares later
  // checks with this item.
  _selectedItem = recentItems.Draw([&] { return pool[static_cast<size_t>(world().random.Range(count))]; });
}
