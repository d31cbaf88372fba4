#pragma once
// A shop with self-timed order boxes, built in code: a camera over the shelves, shelf items that
// the player taps, customers with a face and one voice clip per mood named after them
// ("c2_hi", "c2_angry"), three boxes with patience bars, the shift clock, the coins, the result
// page, the pause menu and the voice channel. Frames are 1/60 s; the store is in memory.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game_components.h"
#include "core/CoinManager.h"
#include "core/SavedState.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/runner.h"
#include "engine/widgets.h"
#include "engine/world.h"
#include "grocery/MarketManager.h"
#include "grocery/New_CustomerManager.h"
#include "grocery/New_ItemClickHandler.h"
#include "grocery/PauseMenu.h"
#include "grocery/ShiftEnd.h"
#include "grocery/Timer.h"
#include "grocery/Torvan_CoinManager.h"
#include "grocery/Torvan_Customer.h"
#include "grocery/Torvan_CustomerBox.h"
#include "grocery/Torvan_DialoguesManager.h"
#include "grocery/Torvan_GameOver.h"
#include "grocery/Torvan_Items.h"

class BoxesTest : public ::testing::Test {
 protected:
  using Mood = Torvan_CustomersSounds::CustomerState;
  static constexpr double kFrame = 1.0 / 60;
  static constexpr int kItems = 6, kCustomers = 6, kBoxes = 3;

  BoxesTest() {
    RegisterGameComponents(registry);
    world = std::make_unique<engine::World>(registry, "");
    world->store.OpenInMemory();
    // A fixed seed makes the random draws repeat from run to run, so a test that measures a rate
    // gives the same result each time.
    world->random.Seed(11);
  }
  // Ends the world while the registry and the other members still exist.
  ~BoxesTest() override { world.reset(); }

  engine::GameObject* Make(const std::string& name, engine::GameObject* parent = nullptr) {
    return world->CreateObject(name, parent);
  }
  // The samples are all zero; tests tell clips apart by name alone, which is what Voices reads
  // back.
  static std::shared_ptr<const engine::AudioClip> Clip(const std::string& name) {
    return std::make_shared<engine::AudioClip>(name, 100, 1, std::vector<float>(100, 0.0f));  // one second
  }

  // The shelves, the customers and the boxes, for any order controller.
  void BuildCounter(float minTime = 1000, float maxTime = 1000) {
    auto* camera = Make("Main Camera");
    camera->AddComponent<engine::Camera>()->orthographicSize = 5.4f;
    camera->transform().SetPosition({0, 0, -10});
    auto* shelves = Make("Shelves");
    for (int k = 0; k < kItems; ++k) {
      auto* o = Make("Item_" + std::to_string(k), shelves);
      // Items stand 3 apart from x = -7.5 to 7.5 and their colliders are 2 wide, so a gap of 1
      // keeps a tap from hitting two neighbours.
      o->transform().SetPosition({-7.5f + 3.0f * static_cast<float>(k), -2, 0});
      o->AddComponent<engine::SpriteRenderer>();
      o->AddComponent<engine::Collider2D>()->size = {2, 2};
      auto* item = o->AddComponent<Torvan_Items>();
      item->mainName = "item" + std::to_string(k);
      item->farsiName = "جنس " + std::to_string(k);
      items.push_back(item);
    }
    auto* people = Make("Customers");
    for (int k = 0; k < kCustomers; ++k) {
      auto* o = Make("Customer_" + std::to_string(k), people);
      auto* voice = o->AddComponent<Torvan_CustomersSounds>();
      // The clip prefix and the face share the customer's number, so Who can turn "face2" into
      // "c2" and a test can match a voice with the face in a box.
      const std::string who = "c" + std::to_string(k);
      for (auto [mood, suffix] :
           {std::pair{Mood::Hi, "_hi"}, {Mood::AngryLeft, "_angry"}, {Mood::ThanksLeft, "_thanks"}}) {
        Torvan_CustomersSounds::Dialogue line;
        line.customerState = mood;
        line.audioClips.push_back({});
        line.audioClips.back().clip = Clip(who + suffix);
        line.waitingTime = 100;
        voice->dialogs.push_back(line);
      }
      auto* customer = o->AddComponent<Torvan_Customer>();
      customer->head.name = "face" + std::to_string(k);
      customer->sounds = voice;
      customers.push_back(customer);
    }
    auto* panel = Make("CustomersPanel");
    for (int i = 0; i < kBoxes; ++i) {
      auto* o = Make("Box" + std::to_string(i), panel);
      auto* box = o->AddComponent<Torvan_CustomerBox>();
      box->itemText = Make("Item", o)->AddComponent<engine::RtlText>();
      box->Head = Make("Head", o)->AddComponent<engine::Image>();
      auto* bar = Make("Bar", o);
      box->timerSlider = bar->AddComponent<engine::Slider>();
      box->fillImage = Make("Fill", bar)->AddComponent<engine::Panel>();
      // Equal bounds give a fixed patience. With the default 1000 s no box runs out by itself
      // within a test: even 600 taps of two frames take only 20 s.
      box->minTime = minTime;
      box->maxTime = maxTime;
      boxes.push_back(box);
    }
    auto* voice = Make("Voice");
    voiceSource = voice->AddComponent<engine::AudioSource>();
    channel = voice->AddComponent<Torvan_DialoguesManager>();
    channel->source = voiceSource;
  }

  // The full set-up: the shift clock, coins, the result page, the pause menu and New_CustomerManager
  // with a click handler on every shelf item.
  void BuildShop(float shiftSeconds = 120, float minTime = 1000, float maxTime = 1000) {
    BuildCounter(minTime, maxTime);
    auto* shift = Make("Shift");
    clock = shift->AddComponent<Timer>();
    clock->timeValue = shiftSeconds;
    coins = shift->AddComponent<Torvan_CoinManager>();
    coins->itemsPrice = 10;
    page = shift->AddComponent<Torvan_GameOver>();
    page->resultPage = Make("ResultPage");
    page->resultPage->SetActive(false);
    page->coinText = Make("Count", page->resultPage.get())->AddComponent<engine::Text>();
    // Found by the name BuildCounter gave it, so the counter has to be built before this line.
    page->customersPanel = world->Find("CustomersPanel");
    clock->gameOver_Page = page;
    pause = shift->AddComponent<PauseMenu>();
    pause->pauseMenu = Make("PausePanel");
    pause->pauseMenu->SetActive(false);
    // The controller is added first and gets its clock, boxes, customers and items afterwards; all
    // of them must be set before the frame at the end of this method.
    manager = shift->AddComponent<New_CustomerManager>();
    manager->timer = clock;
    for (auto* b : boxes) manager->boxes.push_back(b);
    for (auto* c : customers) manager->customers.push_back(c);
    for (auto* i : items) {
      manager->items.push_back(i);
      i->gameObject()->AddComponent<New_ItemClickHandler>()->item = i;
    }
    // This frame deals the first orders and starts the clock. Tests that count time must allow for
    // it: one frame of the shift is already gone when BuildShop returns.
    Step();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world->Frame(kFrame, {});
  }
  // A tap on the shelf item, as the player gives it.
  void TapItem(const Torvan_Items* item) {
    auto p = engine::ScreenPointOf(*world, "Shelves/" + item->gameObject()->name());
    ASSERT_TRUE(p);
    world->Frame(kFrame, {{engine::InputEvent::Type::PointerDown, *p, {}}});
    world->Frame(kFrame, {{engine::InputEvent::Type::PointerUp, *p, {}}});
  }
  Torvan_Items* ShelfItem(const std::string& mainName) {
    for (auto* i : items)
      if (i->mainName == mainName) return i;
    return nullptr;
  }
  std::string Wanted(int box) { return manager->selectedItems[static_cast<size_t>(box)]->mainName; }
  std::string Face(int box) { return boxes[static_cast<size_t>(box)]->Head->image.name; }
  // The customer number of a face ("face3" is customer 3).
  static std::string Who(const std::string& face) {
    std::string who = "c";  // appended: GCC 12's -Wrestrict misreads "c" + a temporary string
    who += face.substr(4);
    return who;
  }
  // What the voice channel speaks now, then what waits, oldest first.
  std::vector<std::string> Voices() {
    std::vector<std::string> out;
    if (voiceSource->isPlaying() && voiceSource->clip.clip) out.push_back(voiceSource->clip.clip->name());
    for (const auto& queued : channel->WaitingList) out.push_back(queued.audioClip->name());
    return out;
  }
  int ShiftCoins() { return world->store.GetInt(SavedState::kGameplayCoins, -1); }

  // Declared before the world that is built from it, so it is also destroyed after it.
  engine::ComponentRegistry registry;
  std::unique_ptr<engine::World> world;
  std::vector<Torvan_Items*> items;
  std::vector<Torvan_Customer*> customers;
  std::vector<Torvan_CustomerBox*> boxes;
  engine::AudioSource* voiceSource = nullptr;
  Torvan_DialoguesManager* channel = nullptr;
  Timer* clock = nullptr;
  Torvan_CoinManager* coins = nullptr;
  Torvan_GameOver* page = nullptr;
  PauseMenu* pause = nullptr;
  New_CustomerManager* manager = nullptr;
};
