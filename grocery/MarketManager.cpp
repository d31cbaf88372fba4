#include "grocery/MarketManager.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/log.h"
#include "engine/world.h"
#include "grocery/Timer.h"
#include "grocery/Torvan_CoinManager.h"
#include "grocery/ShopEffects.h"

namespace {

using Mood = Torvan_CustomersSounds::CustomerState;

template <class T>
bool Contains(const std::vector<engine::Ref<T>>& list, const engine::Ref<T>& entry) {
  return std::find(list.begin(), list.end(), entry) != list.end();
}

// Three picks from the pool, each redrawn while it is on display. The picks are compared with
// the display only, so one draw may hold the same entry more than once.
template <class T>
std::vector<engine::Ref<T>> Draw(engine::Random& random, const std::vector<engine::Ref<T>>& pool,
                                 const std::vector<engine::Ref<T>>& display) {
  std::vector<engine::Ref<T>> drawn;
  if (pool.empty()) return drawn;
  while (static_cast<int>(drawn.size()) < MarketManager::kDisplayed) {
    // Redrawn while on display (within engine::kMostRedraws, so no pool can hang the shift).
    drawn.push_back(engine::DrawAvoiding([&] { return pool[static_cast<size_t>(random.Range(static_cast<int>(pool.size())))]; },
                                         [&](const engine::Ref<T>& pick) { return Contains(display, pick); }));
  }
  return drawn;
}

// A count of 3 is reported and 4 passes: with three different entries on display, a fourth is the
// least that leaves one free to draw.
void CountCheck(const char* path, size_t count, const char* what,
                const std::function<void(const std::string&, const std::string&)>& report) {
  if (count <= static_cast<size_t>(MarketManager::kDisplayed))
    report(path, engine::StrFormat("a draw of %d orders avoids the %d on display, so it needs at least %d %s; "
                                   "there are %zu",
                                   MarketManager::kDisplayed, MarketManager::kDisplayed,
                                   MarketManager::kDisplayed + 1, what, count));
}

// The position is appended to the path, so an empty third item is reported as /items/2.
template <class T>
void NullCheck(const char* path, const std::vector<engine::Ref<T>>& list,
               const std::function<void(const std::string&, const std::string&)>& report) {
  for (size_t i = 0; i < list.size(); ++i)
    if (!list[i]) report(std::string(path) + "/" + std::to_string(i), "names nothing");
}

}  // namespace

// Orders, clocks and flights are not listed here: they are run-time state, built by Awake and by
// the deals.
void MarketManager::Fields(engine::FieldVisitor& v) {
  v.Field("minTime", minTime);
  v.Field("maxTime", maxTime);
  v.Field("itemSpeed", itemSpeed);
  v.Field("timer", timer);
  v.Field("animatorCoin", animatorCoin);
  v.Field("items_audioSource", items_audioSource);
  v.Field("getCoins", getCoins);
  v.Field("timerSlider", timerSlider);
  v.Field("items", items);
  v.Field("customers", customers);
  v.Field("boxes", boxes);
}

// Only reports problems and changes nothing, so the methods below still guard against short lists
// and empty references themselves.
void MarketManager::CheckContent(const std::function<void(const std::string&, const std::string&)>& report) {
  if (boxes.size() != static_cast<size_t>(kDisplayed))
    report("/boxes", engine::StrFormat("the counter has %d order boxes; there are %zu", kDisplayed, boxes.size()));
  if (timerSlider.size() != boxes.size())
    report("/timerSlider", engine::StrFormat("one patience bar per order box: %zu boxes, %zu bars", boxes.size(),
                                             timerSlider.size()));
  CountCheck("/items", items.size(), "items", report);
  CountCheck("/customers", customers.size(), "customers", report);
  NullCheck("/items", items, report);
  NullCheck("/customers", customers, report);
  NullCheck("/boxes", boxes, report);
  NullCheck("/timerSlider", timerSlider, report);
  if (minTime > maxTime) report("/minTime", "the shortest patience is longer than the longest (maxTime)");
  if (minTime <= 0) report("/minTime", "a customer's patience must be longer than 0 seconds");
}

void MarketManager::Awake() {
  Instance = this;
  Claim();
  boxTimers.assign(boxes.size(), -1.0f);
  randomTimes.assign(boxes.size(), 0.0f);
}

SpeechBubble* MarketManager::BubbleAt(size_t box) const {
  auto* b = box < boxes.size() ? boxes[box].get() : nullptr;
  return b ? b->bubble.get() : nullptr;
}

// The clock starts at -1, which gives the customer one second more than the patience drawn. With 7
// drawn, the time left starts at 7 - (-1) = 8 and reaches 0 after 8 seconds. The index must be
// below the box count Awake saw.
void MarketManager::NewPatience(int index) {
  auto i = static_cast<size_t>(index);
  boxTimers[i] = -1;
  randomTimes[i] = world().random.Range(minTime, maxTime);
  if (i < timerSlider.size())
    if (auto* bar = timerSlider[i].get()) {
      bar->SetMaxValue(randomTimes[i]);
      bar->SetValue(randomTimes[i]);
    }
}

void MarketManager::Start() {
  if (auto* t = timer.get()) t->isCounting = true;
  DisplayNewItemsAndCustomers();
}

void MarketManager::ShelfItemStarted() {
  if (!running_) DisplayNewItemsAndCustomers();
}

void MarketManager::DisplayNewItemsAndCustomers() {
  auto newItems = GetNewRandomItems();
  auto newCustomers = GetNewRandomCustomers();
  StartRoutine(ShowItems());
  StartRoutine(ShowCustomers());
  wantedItems = std::move(newItems);
  waitingCustomers = std::move(newCustomers);
  for (int i = 0; i < BoxCount(); ++i) NewPatience(i);
}

std::vector<engine::Ref<MarketItems>> MarketManager::GetNewRandomItems() {
  return Draw(world().random, items, wantedItems);
}

std::vector<engine::Ref<MarketCustomers>> MarketManager::GetNewRandomCustomers() {
  return Draw(world().random, customers, waitingCustomers);
}

engine::Routine MarketManager::ShowItems() {
  co_await engine::WaitSeconds(kShowDelay);
  // What shows is the display at the end of the wait: a later change may have come since.
  for (size_t i = 0; i < boxes.size(); ++i) {
    auto* box = boxes[i].get();
    auto* text = box ? box->itemText.get() : nullptr;
    if (!text) continue;
    auto* item = i < wantedItems.size() ? wantedItems[i].get() : nullptr;
    text->text = item ? item->farsiName : std::string();
  }
}

engine::Routine MarketManager::ShowCustomers() {
  co_await engine::WaitSeconds(kShowDelay);
  for (size_t i = 0; i < boxes.size() && i < waitingCustomers.size(); ++i) {
    auto* box = boxes[i].get();
    auto* head = box ? box->Head.get() : nullptr;
    if (auto* customer = waitingCustomers[i].get(); head && customer) head->image = customer->head;
  }
}

// For a patience of 10 the bar is red below about 3.85 seconds left, yellow from there to below 6,
// and green from 6 up. The red test must come first, since such values also pass the yellow one.
engine::Color MarketManager::BarColour(double remaining, double T) {
  if (remaining < T / 2.6) return {1, 0, 0, 1};
  if (remaining < T * 1.8 / 3) return {1, 0.92156863f, 0.015686275f, 1};
  return {0, 1, 0, 1};
}

void MarketManager::Update() {
  running_ = true;
  const float dt = static_cast<float>(world().time.deltaTime);
  for (int i = 0; i < BoxCount(); ++i) {
    auto k = static_cast<size_t>(i);
    boxTimers[k] += dt;
    float remaining = randomTimes[k] - boxTimers[k];
    if (k < timerSlider.size())
      if (auto* bar = timerSlider[k].get()) {
        bar->SetValue(remaining);
        if (auto* fill = bar->fillRect.get())
          if (auto* g = fill->GetComponent<engine::Graphic>()) g->color = BarColour(remaining, randomTimes[k]);
      }
    if (remaining > 0) continue;
    if (world().random.Range(0.0f, 1.0f) > 0.5f) {
      ReplaceItemAndCustomer(i);
      if (k < waitingCustomers.size())
        if (auto* c = waitingCustomers[k].get()) c->PlaySound(Mood::Hi, BubbleAt(k));
    } else if (k < waitingCustomers.size()) {
      // The customer complains and waits on; the same test runs on the next frame.
      if (auto* c = waitingCustomers[k].get()) c->PlaySound(Mood::AngryLeft, BubbleAt(k));
    }
  }
  StepFlight();  // nothing to do until a serve starts a flight
}

void MarketManager::StepFlight() {
  // Every served copy still in the air flies on, not only the last one: with quick serves an
  // earlier copy would otherwise hang in mid-air until its item is served again.
  std::erase_if(flights_, [this](const Flight& f) { return !StepFlight(f); });
}

// StepFlight() drops the flight when this returns false, which happens on landing or when the
// item, box, carrier or camera is missing.
bool MarketManager::StepFlight(const Flight& flight) {
  auto* item = flight.item.get();
  auto* box = flight.box.get();
  auto* carrier = item ? item->itemPos.get() : nullptr;
  auto* camera = world().ActiveCamera();
  if (!item || !box || !carrier || !camera) return false;
  // The target is worked out afresh each frame, so a box that moves on the screen is still met. A
  // rectangle at x 100 with width 40 gives a centre of 120, which the camera turns into a world
  // position.
  const engine::Rect r = engine::ScreenRect(box->UI_ImageTransform.get());
  const engine::Vec3 target = camera->ScreenToWorld({r.x + r.w / 2, r.y + r.h / 2});
  engine::Vec3 at = carrier->transform().position();
  // The flight keeps the carrier's depth; only its place on the screen moves.
  const engine::Vec2 flat =
      engine::MoveTowards(at.xy(), target.xy(), itemSpeed * static_cast<float>(world().time.deltaTime));
  at.x = flat.x;
  at.y = flat.y;
  carrier->transform().SetPosition(at);
  // The copy disappears into the box when it lands there, from whichever side it came.
  if (at.x != target.x || at.y != target.y) return true;
  if (auto* one = item->oneSprite.get()) one->gameObject()->SetActive(false);
  return false;
}

void MarketManager::ReplaceItemAndCustomer(int index) {
  auto k = static_cast<size_t>(index);
  auto newItems = GetNewRandomItems();
  auto newCustomers = GetNewRandomCustomers();
  if (k < wantedItems.size() && !newItems.empty()) wantedItems[k] = newItems.front();
  if (k < waitingCustomers.size() && !newCustomers.empty()) waitingCustomers[k] = newCustomers.front();
  StartRoutine(ShowItems());
  StartRoutine(ShowCustomers());
  NewPatience(index);
}

void MarketManager::OnClickItem(MarketItems* clickedItem) {
  engine::Ref<MarketItems> tapped(clickedItem);
  auto found = std::find(wantedItems.begin(), wantedItems.end(), tapped);
  if (!clickedItem) return;
  if (found == wantedItems.end()) {
    // Nobody wants it: no coin, sound or clock changes; the item only shakes, to say so.
    if (auto* shake = clickedItem->GetComponent<WrongTapShake>()) shake->Shake();
    return;
  }
  const auto i = static_cast<size_t>(found - wantedItems.begin());
  if (i >= boxes.size()) return;

  if (auto* s = items_audioSource.get()) {
    s->SetClip(clickedItem->audioClip.clip);
    s->Play();
  }
  _clickedItem = tapped;
  _relatedBox = boxes[i];
  // An item served again while its copy is still flying starts a new flight from the shelf.
  std::erase_if(flights_, [&](const Flight& f) { return f.item == tapped; });
  flights_.push_back({tapped, _relatedBox});
  StartRoutine(Play_GetCoinsClip());
  if (auto* a = animatorCoin.get()) {
    auto* pop = a->GetComponent<engine::RectTransform>();
    auto* at = _relatedBox ? _relatedBox->GetComponent<engine::RectTransform>() : nullptr;
    if (pop && at) {
      pop->anchor = at->anchor;
      pop->position = at->position;
    }
  }
  StartRoutine(PlayGetCoinAnim());
  if (auto* carrier = clickedItem->itemPos.get()) {
    if (auto* shelf = clickedItem->mainSprite.get())
      carrier->transform().SetPosition(shelf->transform().position());
  }
  if (auto* one = clickedItem->oneSprite.get()) one->gameObject()->SetActive(true);
  if (auto* coins = Torvan_CoinManager::Instance) coins->AddCoin();
  if (i < waitingCustomers.size())
    if (auto* c = waitingCustomers[i].get()) c->PlaySound(Mood::ThanksLeft, BubbleAt(i));

  // The served box gets a new order and customer; the draw avoids the two still on display, so
  // the same item may be wanted again at once.
  wantedItems.erase(wantedItems.begin() + static_cast<std::ptrdiff_t>(i));
  if (i < waitingCustomers.size()) waitingCustomers.erase(waitingCustomers.begin() + static_cast<std::ptrdiff_t>(i));
  auto newItems = GetNewRandomItems();
  auto newCustomers = GetNewRandomCustomers();
  if (!newItems.empty()) wantedItems.insert(wantedItems.begin() + static_cast<std::ptrdiff_t>(i), newItems.front());
  if (!newCustomers.empty())
    waitingCustomers.insert(
        waitingCustomers.begin() + static_cast<std::ptrdiff_t>(std::min(i, waitingCustomers.size())),
        newCustomers.front());
  StartRoutine(ShowItems());
  StartRoutine(ShowCustomers());
  NewPatience(static_cast<int>(i));
  // Set again 0.65 s from now, so every serve replays the pop-up at the served box.
  if (auto* a = animatorCoin.get()) a->SetBool("CoinAppear", false);
}

engine::Routine MarketManager::Play_GetCoinsClip() {
  co_await engine::WaitSeconds(kCoinDelay);
  if (auto* s = getCoins.get()) s->Play();
}

// Raises the flag that OnClickItem lowers at each serve; the change from false to true is what
// replays the pop-up.
engine::Routine MarketManager::PlayGetCoinAnim() {
  co_await engine::WaitSeconds(kCoinDelay);
  if (auto* a = animatorCoin.get()) a->SetBool("CoinAppear", true);
}
