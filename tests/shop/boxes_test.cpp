// Shifts with self-timed order boxes: the full order controller through taps and frames, the two
// reduced controllers, the shift's end in a shop without MarketManager, and the content check.

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <set>

#include "engine/scene_loader.h"
#include "grocery/New_CustomerOrderSystem.h"
#include "grocery/New_OrderItemButton.h"
#include "grocery/Torvan_CustomerManager.h"
#include "grocery/Torvan_ItemsManager.h"
#include "grocery/Torvan_OrderItemButton.h"
#include "tests/shop/boxes_fixture.h"

namespace {
bool Has(const std::vector<std::string>& list, const std::string& entry) {
  return std::find(list.begin(), list.end(), entry) != list.end();
}
}  // namespace

// BuildShop ends with one frame, and that frame already has to deal the first orders, start the
// clock and queue the greetings. No input is sent here.
TEST_F(BoxesTest, TheFirstOrdersAreAllDifferentStartTheClockAndEveryCustomerGreets) {
  BuildShop();
  EXPECT_TRUE(clock->isCounting);
  EXPECT_EQ(ShiftClock(*world), clock);
  std::set<std::string> wanted;
  std::vector<std::string> greetings;
  for (int i = 0; i < kBoxes; ++i) {
    wanted.insert(Wanted(i));
    EXPECT_EQ(boxes[static_cast<size_t>(i)]->itemText->text, manager->selectedItems[static_cast<size_t>(i)]->farsiName);
    // The expected clip is worked out from the face on display, so a greeting in another
    // customer's voice fails: face3 must give c3_hi.
    greetings.push_back(Who(Face(i)) + "_hi");
  }
  EXPECT_EQ(wanted.size(), 3u);
  // One greeting speaks, the other two wait their turn, in box order.
  EXPECT_EQ(Voices(), greetings);
}

TEST_F(BoxesTest, OneTapServesBothBoxesThatWantTheSameItemAfterAnExpiryAndPaysTwoCoins) {
  BuildShop();
  // Box 1 runs out of patience until its new order is what box 0 wants.
  for (int expiry = 0; expiry < 200 && Wanted(1) != Wanted(0); ++expiry) {
    // Zero patience makes the next frame expire box 1 and draw it a new order. Only an expiry can
    // bring about the doubled item, since an order drawn after a serve avoids what the other boxes
    // want.
    boxes[1]->remainingTime = 0;
    Step();
  }
  // The loop gives up after 200 expiries, so a run that never produced the match stops here and
  // not in the checks below.
  ASSERT_EQ(Wanted(1), Wanted(0));
  const std::string twice = Wanted(0);
  const std::string third = Wanted(2);
  // Patience was dealt as 1000 s. Cutting it to 5 makes the check for more than 999 prove a real
  // refill, with room for the few frames that pass during the tap.
  boxes[0]->remainingTime = boxes[1]->remainingTime = 5;
  TapItem(ShelfItem(twice));
  // The coin manager's price is 10 for each served box, so two boxes served by one tap give 20.
  EXPECT_EQ(ShiftCoins(), 20);
  for (int i : {0, 1}) {
    EXPECT_NE(Wanted(i), twice) << "box " << i;
    EXPECT_NE(Wanted(i), third) << "box " << i << ": a new order is none of the others";
    EXPECT_GT(boxes[static_cast<size_t>(i)]->remainingTime, 999) << "box " << i << " has a new patience";
  }
  EXPECT_NE(Wanted(0), Wanted(1));
  EXPECT_EQ(Wanted(2), third);
  // Both new orders differ from this item, and box 2 never wanted it, so the second tap must find
  // no taker.
  TapItem(ShelfItem(twice));
  EXPECT_EQ(ShiftCoins(), 20) << "nobody wants it any more";
}

TEST_F(BoxesTest, AServeGreetsWithTheNewCustomerAboutTwoTimesInThree) {
  BuildShop();
  // Each serve takes the two frames of a tap, so 600 serves last about 20 s. That stays inside the
  // 120 s shift and the 1000 s patience, and neither an expiry nor the shift's end mixes in.
  const int serves = 600;
  int greeted = 0;
  for (int n = 0; n < serves; ++n) {
    // Emptying the channel first leaves in Voices() only what this serve adds. Otherwise the
    // opening greetings and earlier serves would be counted again.
    channel->ShutDown();
    TapItem(ShelfItem(Wanted(n % kBoxes)));
    auto voices = Voices();
    if (voices.empty()) continue;
    ASSERT_EQ(voices, std::vector<std::string>{Who(Face(n % kBoxes)) + "_hi"}) << "serve " << n;
    ++greeted;
  }
  EXPECT_EQ(ShiftCoins(), serves * 10);
  // Out of 600 serves, 354 to 426 greetings pass, around an expected 390. The margin is about
  // three standard deviations, and the fixture's fixed seed makes the draws repeatable.
  EXPECT_NEAR(static_cast<double>(greeted) / serves, 0.65, 0.06);
}

TEST_F(BoxesTest, EveryServedBoxGetsACustomerNoneOfTheLastFourDrawn) {
  BuildShop();
  // The history starts again at customer 0 once the first orders are out, so the first four serves
  // avoid face0 as well.
  std::vector<std::string> drawn{"face0", "face0", "face0", "face0"};
  for (int n = 0; n < 200; ++n) {
    const int box = n % kBoxes;
    TapItem(ShelfItem(Wanted(box)));
    const std::string face = Face(box);
    // Six customers less the last four leave at least two to draw from. The four entries put in
    // beforehand keep drawn.size() - back in range from the first serve on.
    for (size_t back = 1; back <= 4; ++back)
      ASSERT_NE(face, drawn[drawn.size() - back]) << "serve " << n << ": the face drawn " << back << " before";
    drawn.push_back(face);
  }
  EXPECT_EQ(ShiftCoins(), 200 * 10);
}

TEST_F(BoxesTest, AnExpiredBoxWaitsTheSamePatienceAgainAndItsNewCustomerComplains) {
  BuildShop(120, 2, 6);
  boxes[1]->remainingTime = boxes[2]->remainingTime = 1e6;  // only box 0 runs out
  Torvan_CustomerBox* box = boxes[0];
  // The patience drawn at the start is kept for comparison: each later expiry must reuse this
  // value and not draw another between 2 and 6.
  const float patience = box->_randomTime;
  ASSERT_GE(patience, 2);
  ASSERT_LE(patience, 6);
  for (int expiry = 0; expiry < 4; ++expiry) {
    SCOPED_TRACE("expiry " + std::to_string(expiry));
    // Silences the opening greetings on the first pass and the previous complaint on later ones,
    // so that any voice heard inside the loop is an early complaint.
    channel->ShutDown();
    int frames = 0;
    // Remaining time falls from frame to frame, so the first rise marks the refill after an
    // expiry. The value is saved before each step to compare with the one after it.
    for (float before = box->remainingTime;; before = box->remainingTime) {
      Step();
      ++frames;
      if (box->remainingTime > before) break;
      ASSERT_TRUE(Voices().empty()) << "nobody complains before the patience runs out";
      // The longest patience, 6 s, is 360 frames. The limit of 1000 turns a box that never expires
      // into a failure instead of an endless loop.
      ASSERT_LT(frames, 1000);
    }
    // The first wait began inside BuildShop, before frames were counted, so only the later waits
    // are timed. They may be off by a frame and a half, 0.025 s.
    if (expiry > 0) {
      EXPECT_NEAR(frames * kFrame, patience, 1.5 * kFrame);
    }
    EXPECT_FLOAT_EQ(box->remainingTime, patience);
    EXPECT_FLOAT_EQ(box->_randomTime, patience);
    EXPECT_FLOAT_EQ(box->timerSlider->maxValue, patience);
    EXPECT_FALSE(box->isEnding);
    // The complaint is in the voice of the customer just drawn for the box, whose face shows.
    const int drawn = manager->saveRandomHeadIndex;
    EXPECT_EQ(Face(0), "face" + std::to_string(drawn));
    EXPECT_EQ(Voices(), std::vector<std::string>{"c" + std::to_string(drawn) + "_angry"});
  }
}

TEST_F(BoxesTest, ThePatienceBarTurnsYellowThenRedAsItEmpties) {
  BuildShop(120, 11, 11);
  Torvan_CustomerBox* box = boxes[0];
  // With a full bar of 11 the colour changes at 11 / 1.85, about 5.95, and at 11 / 2.75, which is
  // 4. So 5.96 still has the start colour, 5.94 and 4.01 have the middle one, and 4 itself already
  // has the end colour.
  struct Case {
    float value;
    engine::Color colour;
  } cases[] = {
      {11, box->startColor},
      {11 / 1.85f + 0.01f, box->startColor},
      {11 / 1.85f - 0.01f, box->midColor},
      {11 / 2.75f + 0.01f, box->midColor},
      {11 / 2.75f, box->endColor},
      {0, box->endColor},
  };
  for (const auto& c : cases) {
    // 5.5 lies in the middle band, so a start or end colour seen afterwards must come from the
    // case's own value.
    box->timerSlider->SetValue(5.5f);  // a value between the cases, so the next one is a change
    box->timerSlider->SetValue(c.value);
    EXPECT_EQ(box->fillImage->color, c.colour) << "value " << c.value;
  }
  box->ResetTimer();
  EXPECT_FLOAT_EQ(box->remainingTime, 11);
}

TEST_F(BoxesTest, TheClocksEndAndTheEndOfTheDayReachTheFullControllerWithoutMarketManager) {
  for (bool fromPauseMenu : {false, true}) {
    SCOPED_TRACE(fromPauseMenu ? "end of day" : "clock");
    // The fixture's seed applied to the world replaced here, so nothing below may depend on
    // particular draws.
    world = std::make_unique<engine::World>(registry, "");
    world->store.OpenInMemory();
    // These lists hold raw pointers into the world just destroyed, and BuildShop only appends to
    // them. Left uncleared, the new controller would be given dangling entries.
    items.clear();
    customers.clear();
    boxes.clear();
    // A clock that is not the shift's comes first: the shift's is the one the controller names.
    Make("OtherClock")->AddComponent<Timer>();
    BuildShop(1);
    ASSERT_EQ(MarketManager::Instance, nullptr);
    ASSERT_EQ(ShiftClock(*world), clock);
    // One serve puts 10 coins in the shift, the amount that must later show on the result page and
    // reach the balance.
    TapItem(ShelfItem(Wanted(0)));
    ASSERT_FALSE(Voices().empty());
    if (fromPauseMenu) {
      pause->Pause();
      pause->EndDay();
    } else {
      // The shift lasts 1 s, and three frames have passed in BuildShop and the tap, so 60 more
      // carry the clock past its end.
      Step(60);
      EXPECT_TRUE(clock->isBelling);
      // After the end the customers stay silent on every frame.
      customers[0]->PlaySound(Mood::Hi);
      Step();
    }
    EXPECT_TRUE(Voices().empty());
    // After the bell the result page comes with a delay, and 125 frames give it about 2.1 s.
    // EndDay must show the page with no further frame.
    if (!fromPauseMenu) Step(125);
    EXPECT_TRUE(page->resultShown());
    EXPECT_EQ(page->coinText->text, "۱۰");
    EXPECT_EQ(CoinManager::Coins(world->store), 10);
  }
}

TEST_F(BoxesTest, TheOrderSystemJudgesByItemIndexAndChangesOnlyFacesAndNames) {
  BuildCounter(20, 20);
  auto* o = Make("Orders");
  auto* orders = o->AddComponent<New_CustomerOrderSystem>();
  for (auto* b : boxes) orders->customerBoxes.push_back(b);
  for (auto* i : items) orders->items.push_back(i);
  for (int k = 0; k < kCustomers; ++k) orders->heads.push_back({{"face" + std::to_string(k)}});
  auto* control = Make("Control")->AddComponent<New_OrderItemButton>();
  Step();
  std::set<int> dealt(orders->currentOrders.begin(), orders->currentOrders.end());
  std::set<std::string> faces{Face(0), Face(1), Face(2)};
  EXPECT_EQ(dealt.size(), 3u) << "each box's order avoids the other boxes' of the same pass";
  EXPECT_EQ(faces.size(), 3u);
  // The direct call below compiles whether or not the method is registered by name, so the
  // registered name is checked separately.
  ASSERT_TRUE(engine::MethodsOf(*control).contains("OnClickItem"));

  // With orders 2, 2, 4, item 5 matches no box, item 2 matches boxes 0 and 1 but serves only box
  // 0, and item 4 serves box 2.
  struct Case {
    int tapped;
    int served;  // -1: no box
  } cases[] = {{5, -1}, {2, 0}, {4, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE("tap " + std::to_string(c.tapped));
    // Set again for each case, because a serve replaces the order of the box it serves.
    orders->currentOrders = {2, 2, 4};  // the first box that wants item 2 is served
    std::vector<float> patience;
    for (auto* b : boxes) {
      patience.push_back(b->remainingTime);
      b->itemText->text = b->Head->image.name = "old";  // tells a change from none
    }
    control->itemIndex = c.tapped;
    control->OnClickItem();
    for (int i = 0; i < kBoxes; ++i) {
      const auto k = static_cast<size_t>(i);
      if (i == c.served) {
        EXPECT_NE(Face(i), "old");
        EXPECT_EQ(boxes[k]->itemText->text, items[static_cast<size_t>(orders->currentOrders[k])]->farsiName);
      } else {
        EXPECT_EQ(Face(i), "old") << "box " << i;
        EXPECT_EQ(boxes[k]->itemText->text, "old") << "box " << i;
        EXPECT_EQ(orders->currentOrders[k], (std::vector<int>{2, 2, 4})[k]);
      }
      EXPECT_EQ(boxes[k]->remainingTime, patience[k]) << "no patience change";
    }
  }
  // -1 is the default ShiftCoins() returns when the key is absent, so this also tells an unwritten
  // count from a stored 0.
  EXPECT_EQ(ShiftCoins(), -1) << "no coin is ever counted";
  EXPECT_TRUE(Voices().empty());
}

TEST_F(BoxesTest, TheCustomerManagerOpensTheNextOrderOnlyOnAMatchingCheck) {
  BuildCounter();
  auto* shop = Make("Shop")->AddComponent<Torvan_ItemsManager>();
  for (auto* i : items) shop->items.push_back(i);
  auto* m = Make("Orders")->AddComponent<Torvan_CustomerManager>();
  for (auto* b : boxes) m->customersBox.push_back(b);
  for (int k = 0; k < kCustomers; ++k) m->heads.push_back({{"face" + std::to_string(k)}});
  auto* control = Make("Control")->AddComponent<Torvan_OrderItemButton>();
  ASSERT_TRUE(engine::MethodsOf(*control).contains("CheckOrderItem"));
  Step();

  control->item = items[0];
  control->CheckOrderItem();
  EXPECT_EQ(m->_selectedItem.get(), nullptr) << "no order is open, so no item matches";
  // With no order open the selected item is null, so a null item counts as a match and opens the
  // first order.
  control->item = nullptr;
  control->CheckOrderItem();  // a check with no item opens the first order
  std::vector<Torvan_Items*> opened{m->_selectedItem.get()};
  ASSERT_NE(opened.back(), nullptr);
  int box = m->lastRandomCustomerIndex;
  for (int n = 0; n < 30; ++n) {
    Torvan_Items* open = m->_selectedItem.get();
    for (auto* other : items)
      if (other != open) m->CheckOrderItem(other);
    EXPECT_EQ(m->_selectedItem.get(), open) << "a check of another item changes nothing";
    control->item = open;
    control->CheckOrderItem();
    EXPECT_NE(m->lastRandomCustomerIndex, box) << "the next order opens in another box";
    box = m->lastRandomCustomerIndex;
    EXPECT_EQ(boxes[static_cast<size_t>(box)]->itemText->text, m->_selectedItem->farsiName);
    opened.push_back(m->_selectedItem.get());
    // opened.back() is the order just opened, so the three before it are 2 to 4 places from the
    // end. While fewer orders have been opened, only those that exist are compared.
    for (size_t back = 2; back <= 4 && back <= opened.size(); ++back)
      EXPECT_NE(opened.back(), opened[opened.size() - back]) << "the next order avoids the last three";
  }
}

TEST_F(BoxesTest, DrawsFromPoolsNoLargerThanTheirHistoriesEnd) {
  BuildCounter();
  auto* orders = Make("Orders")->AddComponent<New_CustomerOrderSystem>();
  for (auto* b : boxes) orders->customerBoxes.push_back(b);
  orders->items = {items[0]};
  orders->heads = {{{"face0"}}};
  auto* shop = Make("Shop")->AddComponent<Torvan_ItemsManager>();
  shop->items = {items[0]};
  auto* m = Make("Manager")->AddComponent<Torvan_CustomerManager>();
  m->customersBox = {boxes[0]};
  m->heads = {{{"face0"}}};
  // One item and one face must serve three boxes here. A draw that kept rejecting recently used
  // entries would never return, so getting past this step is part of the test.
  Step();
  EXPECT_EQ(orders->currentOrders, (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(Face(0), "face0");
  // The same holds for a single box, which has to be chosen again although it was also the last
  // one.
  for (int n = 0; n < 3; ++n) m->ActiveCustomerAndOrder();
  EXPECT_EQ(m->_selectedItem.get(), items[0]);
  EXPECT_EQ(m->lastRandomCustomerIndex, 0);
}

TEST_F(BoxesTest, AServeWithNoOtherItemLeftPaysOnceAndEmptiesTheBox) {
  BuildShop();
  // Only the three items the boxes want are left in the pool.
  manager->items.clear();
  // The new order must differ from all three current ones, so a pool of just those three leaves
  // nothing to draw for the served box.
  for (int i = 0; i < kBoxes; ++i) manager->items.push_back(ShelfItem(Wanted(i)));
  const std::string served = Wanted(0), other = Wanted(1);
  TapItem(ShelfItem(served));
  EXPECT_EQ(ShiftCoins(), 10);
  EXPECT_EQ(manager->selectedItems[0].get(), nullptr);
  EXPECT_EQ(boxes[0]->itemText->text, "");
  EXPECT_EQ(Face(0), "");
  TapItem(ShelfItem(served));
  EXPECT_EQ(ShiftCoins(), 10) << "the served customer is paid for once";
  EXPECT_EQ(Wanted(1), other);
  // The empty box gets an order again when its patience runs out.
  boxes[0]->remainingTime = 0;
  // The expiry draw is less strict than the one after a serve: it finds an order in the same pool
  // that had none a moment ago.
  Step();
  ASSERT_NE(manager->selectedItems[0].get(), nullptr);
  EXPECT_NE(Face(0), "");
}

TEST_F(BoxesTest, AnEmptyItemPoolLeavesAnExpiringBoxsOrderAsItWas) {
  BuildShop(120, 1, 1);
  std::vector<std::string> wanted, faces;
  for (int i = 0; i < kBoxes; ++i) wanted.push_back(Wanted(i)), faces.push_back(Face(i));
  manager->items.clear();
  // Patience is 1 s, or 60 frames, and BuildShop has already used one. After 61 more each box has
  // expired once and is far from its second expiry.
  Step(61);  // every box runs out once
  for (int i = 0; i < kBoxes; ++i) {
    EXPECT_EQ(Wanted(i), wanted[static_cast<size_t>(i)]) << "box " << i;
    EXPECT_EQ(Face(i), faces[static_cast<size_t>(i)]) << "box " << i;
    EXPECT_GT(boxes[static_cast<size_t>(i)]->remainingTime, 0.9f) << "box " << i << " waits again";
  }
}

TEST(BoxesContent, TheCheckRefusesPoolsTooSmallForTheirHistoriesNamingFileAndField) {
  engine::ComponentRegistry registry;
  RegisterGameComponents(registry);
  // The random suffix keeps test processes running at the same time out of each other's directory.
  const auto dir =
      std::filesystem::path(::testing::TempDir()) / ("boxes-content-" + std::to_string(std::random_device{}()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "scenes");
  // The scenes name faces from the game's own images, so the temporary asset directory links to
  // them. The final remove_all deletes the link, not the images behind it.
  std::filesystem::create_directory_symlink(std::filesystem::path(KAVEL_ASSETS_OUT) / "images", dir / "images");
  // A scene whose pools hold `items` items, `faces` faces and `faces` customers.
  auto write = [&](const std::string& name, int itemCount, int faceCount) {
    nlohmann::json objects = nlohmann::json::array();
    nlohmann::json boxes = nlohmann::json::array(), itemPaths = nlohmann::json::array(),
                   customerPaths = nlohmann::json::array(), heads = nlohmann::json::array();
    for (int i = 0; i < 3; ++i) {
      objects.push_back({{"name", "Box" + std::to_string(i)}, {"components", {{{"type", "Torvan_CustomerBox"}}}}});
      boxes.push_back("Box" + std::to_string(i));
    }
    for (int i = 0; i < itemCount; ++i) {
      objects.push_back({{"name", "Item" + std::to_string(i)},
                         {"components", {{{"type", "Torvan_Items"}, {"mainName", "i" + std::to_string(i)}}}}});
      itemPaths.push_back("Item" + std::to_string(i));
    }
    for (int i = 0; i < faceCount; ++i) {
      objects.push_back({{"name", "Customer" + std::to_string(i)}, {"components", {{{"type", "Torvan_Customer"}}}}});
      customerPaths.push_back("Customer" + std::to_string(i));
      // Gives house_01, house_02 and so on. The fixed leading zero suits at most nine faces.
      heads.push_back("house_0" + std::to_string(i + 1));
    }
    // The controllers go in last, after every box, item and customer, and their order in this
    // object fixes the component numbers 0 to 3 in the error paths below.
    objects.push_back(
        {{"name", "Controllers"},
         {"components",
          {{{"type", "New_CustomerManager"}, {"boxes", boxes}, {"customers", customerPaths}, {"items", itemPaths}},
           {{"type", "New_CustomerOrderSystem"}, {"customerBoxes", boxes}, {"items", itemPaths}, {"heads", heads}},
           {{"type", "Torvan_ItemsManager"}, {"items", itemPaths}},
           {{"type", "Torvan_CustomerManager"}, {"customersBox", boxes}, {"heads", heads}}}}});
    std::ofstream(dir / "scenes" / (name + ".json")) << nlohmann::json{{"objects", objects}}.dump(1);
  };
  // Three items and four faces are one too few for each pool, and the scene after it has just one
  // more of each, so both sides of the limits are tested.
  write("Small", 3, 4);
  write("Enough", 4, 5);
  engine::World world(registry, dir);
  world.store.OpenInMemory();

  EXPECT_TRUE(world.LoadSceneNow("Enough").empty());
  const auto errors = world.LoadSceneNow("Small");
  std::vector<std::string> where;
  for (const auto& e : errors) {
    EXPECT_NE(e.file.find("Small.json"), std::string::npos) << e.Text();
    where.push_back(e.path);
  }
  // Small has 3 boxes, 3 items and 4 customers at indexes 0 to 9, which puts the controllers at 10
  // and makes the first expected path /objects/10/components/0/items.
  const int controllers = 3 + 3 + 4;  // the index of the controllers' object
  const std::string at = "/objects/" + std::to_string(controllers) + "/components/";
  EXPECT_TRUE(Has(where, at + "0/items"));
  EXPECT_TRUE(Has(where, at + "0/customers"));
  EXPECT_TRUE(Has(where, at + "1/items"));
  EXPECT_TRUE(Has(where, at + "1/heads"));
  EXPECT_TRUE(Has(where, at + "2/items"));
  EXPECT_TRUE(Has(where, at + "3/heads"));
  // The exact count rules out further errors besides the six paths checked above.
  EXPECT_EQ(errors.size(), 6u) << (errors.empty() ? "" : errors.front().Text());
  std::filesystem::remove_all(dir);
}
