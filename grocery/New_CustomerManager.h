#pragma once
// The full order controller over self-timed boxes: it starts the shift clock, fills every box with
// a different item and a customer who greets, pays a coin for every box a tap serves, and gives an
// expiring box a new order and customer. The shift clock and the pause menu reach it as the shop's
// OrderController.

#include <vector>

#include "engine/component.h"
#include "grocery/OrderController.h"
#include "grocery/ShopDraws.h"
#include "grocery/Torvan_Customer.h"
#include "grocery/Torvan_CustomerBox.h"
#include "grocery/Torvan_Items.h"

class Timer;

class New_CustomerManager : public engine::Component, public OrderController {
 public:
  static inline New_CustomerManager* Instance = nullptr;
  // Chance that a customer drawn after a serve greets.
  static constexpr float kGreetingChance = 0.65f;

  engine::Ref<Timer> timer;
  std::vector<engine::Ref<Torvan_CustomerBox>> boxes;
  std::vector<engine::Ref<Torvan_Customer>> customers;
  std::vector<engine::Ref<Torvan_Items>> items;

  // The order of each box, in box order.
  std::vector<engine::Ref<Torvan_Items>> selectedItems;
  // The last four customer indices drawn (the design's lastHead ... fourthHead), newest first.
  shop_draws::RecentDraws<int, 4> recentHeads;
  // The customer last drawn for an expiring box.
  int saveRandomHeadIndex = 0;

  void Fields(engine::FieldVisitor& v) override;
  void CheckContent(const std::function<void(const std::string&, const std::string&)>& report) override;
  void Awake() override {
    Instance = this;
    Claim();
  }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
    Release();
  }
  void Start() override;

  // Starts the shift clock and gives every box a different item and a new customer, who greets.
  void SelectRandomItemsAndHeads();
  // Serves every box that wants an item of the tapped item's name, one coin each. A served box
  // with no other item left to want stands empty until its next expiry. An item nobody wants
  // only shakes.
  void OnClickItem(Torvan_Items* _clickedItem);
  // Gives the expiring box (the one with isEnding set) a new order and customer.
  void SetCustomerForEndingTime();
  // The customer last drawn for an expiring box speaks.
  void PlayEndingCustomerSound(Torvan_CustomersSounds::CustomerState mood);
  Timer* Clock() const override { return timer.get(); }

 private:
  // A customer index avoiding the last four drawn; the history moves on. -1 with no customers.
  int DrawHead();
  void ShowOrder(size_t box, const engine::Ref<Torvan_Items>& item);
  void ShowFace(size_t box, int customer);
  Torvan_Customer* CustomerAt(int index) const;
  SpeechBubble* BubbleAt(size_t box) const;
  // The box last given a new customer on expiry: that customer's complaint shows over it.
  size_t endingBox_ = 0;
};
