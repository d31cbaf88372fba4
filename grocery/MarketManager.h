#pragma once
// The grocery shift: three customers at the counter, each in an order box with the item they want
// and a patience bar. A tap on a shelf item serves the lowest box that wants it: the item flies to
// the box, a coin pops up, the shift's count rises and a new customer takes the place. A customer
// whose patience runs out is replaced, or complains first.

#include <vector>

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/component.h"
#include "engine/widgets.h"
#include "grocery/MarketBox.h"
#include "grocery/MarketCustomers.h"
#include "grocery/MarketItems.h"
#include "grocery/OrderController.h"

class Timer;

class MarketManager : public engine::Component, public OrderController {
 public:
  static inline MarketManager* Instance = nullptr;
  // Orders on display at once; every draw is of this many.
  static constexpr int kDisplayed = 3;
  // Seconds after a change before a box shows its new item and face.
  static constexpr double kShowDelay = 0.7;
  // Seconds after a serve before the coin sound and the coin pop-up.
  static constexpr double kCoinDelay = 0.65;

  float minTime = 7, maxTime = 12;  // a customer's patience, seconds
  float itemSpeed = 20;             // world units per second of a served item's flight
  engine::Ref<Timer> timer;
  engine::Ref<engine::Animator> animatorCoin;  // "CoinAppear"
  engine::Ref<engine::AudioSource> items_audioSource;
  engine::Ref<engine::AudioSource> getCoins;
  std::vector<engine::Ref<engine::Slider>> timerSlider;
  std::vector<engine::Ref<MarketItems>> items;
  std::vector<engine::Ref<MarketCustomers>> customers;
  std::vector<engine::Ref<MarketBox>> boxes;

  // The shift's state, in box order: what each box wants now and who stands there now. Each box
  // shows its entry kShowDelay after a change.
  std::vector<engine::Ref<MarketItems>> wantedItems;
  std::vector<engine::Ref<MarketCustomers>> waitingCustomers;
  std::vector<float> boxTimers;    // seconds of the current customer's wait, from -1
  std::vector<float> randomTimes;  // the current customer's patience
  engine::Ref<MarketItems> _clickedItem;
  engine::Ref<MarketBox> _relatedBox;

  void Fields(engine::FieldVisitor& v) override;
  void CheckContent(const std::function<void(const std::string&, const std::string&)>& report) override;
  void Awake() override;
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
    Release();
  }
  // The shift opens: the clock starts counting, once, and the orders are dealt.
  void Start() override;
  void Update() override;

  // Deals three new orders and customers, each with a new patience.
  void DisplayNewItemsAndCustomers();
  // A shelf item has started. The items that start with the scene deal the orders again (the last
  // deal of the opening stands); an item that starts later, once the shift runs, changes nothing:
  // neither the orders being served nor the clock.
  void ShelfItemStarted();
  void OnClickItem(MarketItems* clickedItem);
  void ReplaceItemAndCustomer(int index);
  std::vector<engine::Ref<MarketItems>> GetNewRandomItems();
  std::vector<engine::Ref<MarketCustomers>> GetNewRandomCustomers();
  // After kShowDelay, every box shows what it wants and who stands there at that moment: a change
  // made during the wait shows too, and a later routine shows the same or newer.
  engine::Routine ShowItems();
  engine::Routine ShowCustomers();
  engine::Routine Play_GetCoinsClip();
  engine::Routine PlayGetCoinAnim();
  // A served item's copy is still flying to its box.
  bool FlightUnderWay() const { return !flights_.empty(); }
  Timer* Clock() const override { return timer.get(); }

  // Patience bar colours, by the time left of a patience T.
  static engine::Color BarColour(double remaining, double T);

 private:
  void NewPatience(int index);
  SpeechBubble* BubbleAt(size_t box) const;
  struct Flight {
    engine::Ref<MarketItems> item;
    engine::Ref<MarketBox> box;
  };
  void StepFlight();
  // Moves one copy on; false once it has landed (or its item or box is gone).
  bool StepFlight(const Flight& flight);
  std::vector<Flight> flights_;
  bool running_ = false;  // the shift's first frame has passed
  int BoxCount() const { return static_cast<int>(boxes.size()); }
};
