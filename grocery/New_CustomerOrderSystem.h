#pragma once
// A reduced order controller over self-timed boxes: it fills the boxes with faces and orders and
// judges taps by item index, changing only the served box's face and order (no coin, voice or
// patience). Controls reach OnClickItem through New_OrderItemButton.

#include <vector>

#include "engine/component.h"
#include "grocery/ShopDraws.h"
#include "grocery/Torvan_CustomerBox.h"
#include "grocery/Torvan_Items.h"

class New_CustomerOrderSystem : public engine::Component {
 public:
  static inline New_CustomerOrderSystem* Instance = nullptr;

  std::vector<engine::Ref<Torvan_CustomerBox>> customerBoxes;
  std::vector<engine::Ref<Torvan_Items>> items;
  std::vector<engine::ImageAsset> heads;

  std::vector<int> currentOrders;  // per box, the index into items of its order
  // The last four faces and three orders drawn (the design's lastHead ... fourthHead and
  // lastItem ... thirdItem), newest first.
  shop_draws::RecentDraws<engine::ImageAsset, 4> recentHeads;
  shop_draws::RecentDraws<engine::Ref<Torvan_Items>, 3> recentItems;

  void Fields(engine::FieldVisitor& v) override;
  void CheckContent(const std::function<void(const std::string&, const std::string&)>& report) override;
  void Awake() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
  void Start() override;

  // Runs both draws once per box; the last pass stands.
  void FillCustomerBoxes();
  // Every box gets a face that avoids the last four drawn.
  void SelectRandomHead();
  // Every box gets an order that avoids the last three items drawn.
  void SelectRandomItem();
  // Serves the first box whose order is item `itemIndex`: a new face and order, drawn freely.
  void OnClickItem(int itemIndex);

 private:
  void ShowFace(size_t box, const engine::ImageAsset& face);
  void ShowOrder(size_t box, int itemIndex);
};
