#include "grocery/Torvan_ItemsManager.h"

#include "grocery/ShopDraws.h"

void Torvan_ItemsManager::CheckContent(const std::function<void(const std::string&, const std::string&)>& report) {
  // The next order avoids the last three items drawn.
  shop_draws::CheckPoolSize(report, "/items", items.size(), 3, "items");
  shop_draws::CheckEntries(report, "/items", items);
}
