#pragma once
// A reduced order controller over self-timed boxes with one open order at a time: a matching
// check opens the next order, with a new face, in a box other than the last one. Controls reach
// CheckOrderItem through Torvan_OrderItemButton.

#include <vector>

#include "engine/component.h"
#include "grocery/ShopDraws.h"
#include "grocery/Torvan_CustomerBox.h"
#include "grocery/Torvan_Items.h"

class Torvan_CustomerManager : public engine::Component {
 public:
  static inline Torvan_CustomerManager* Instance = nullptr;

  int lastRandomCustomerIndex = 0;  // the box last given an order
  std::vector<engine::Ref<Torvan_CustomerBox>> customersBox;
  std::vector<engine::ImageAsset> heads;

  engine::Ref<Torvan_Items> _selectedItem;  // the one open order; none until the first opens
  // The last four faces and three orders drawn (the design's lastHead ... fourthHead and
  // lastItem ... thirditem), newest first.
  shop_draws::RecentDraws<engine::ImageAsset, 4> recentHeads;
  shop_draws::RecentDraws<engine::Ref<Torvan_Items>, 3> recentItems;

  void Fields(engine::FieldVisitor& v) override;
  void CheckContent(const std::function<void(const std::string&, const std::string&)>& report) override;
  void Awake() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
  void Start() override;

  // Opens the next order when `_item` is the open one.
  void CheckOrderItem(Torvan_Items* _item);
  // A box other than the last one gets a new face and the next order.
  void ActiveCustomerAndOrder();
  // A face that avoids the last four drawn.
  engine::ImageAsset RandomHeadsSelection();
  // The next order: a shop item that avoids the last three drawn.
  void SelectRandomItem();
};
