/*
 * Keeps the counter's boxes supplied with orders and customers and pays for matching taps.
 * selectedItems, indexed like boxes, is what taps are judged against, by mainName; the text in the
 * box only shows it. SelectRandomItemsAndHeads deals the opening, OnClickItem replaces served
 * orders and SetCustomerForEndingTime those of expiring boxes. The first two draw customers
 * through DrawHead and its history, while an expiry draws freely and records the customer and box
 * that PlayEndingCustomerSound reads, so that call belongs after the expiry draw.
 */
#include "grocery/New_CustomerManager.h"

#include <algorithm>
#include <set>
#include <string>

#include "engine/world.h"
#include "grocery/ShopDraws.h"
#include "grocery/ShopEffects.h"
#include "grocery/Timer.h"
#include "grocery/Torvan_CoinManager.h"

namespace {
using Mood = Torvan_CustomersSounds::CustomerState;
}  // namespace

void New_CustomerManager::Fields(engine::FieldVisitor& v) {
  v.Field("timer", timer);
  v.Field("boxes", boxes);
  v.Field("customers", customers);
  v.Field("items", items);
  v.Method("SelectRandomItemsAndHeads", [this] { SelectRandomItemsAndHeads(); });
  v.Method("SetCustomerForEndingTime", [this] { SetCustomerForEndingTime(); });
  v.Method("GameIsOver", [this] { GameIsOver(); });
}

void New_CustomerManager::CheckContent(const std::function<void(const std::string&, const std::string&)>& report) {
  if (boxes.empty()) report("/boxes", "the counter needs at least one order box");
  // The first orders are all different, and a serve draws past the tapped item and every order,
  // by name.
  std::set<std::string> names;
  // A name counts once however many entries share it: with 3 boxes, items named A, A, B and C give
  // 3 names, which is too few.
  for (const auto& item : items)
    if (item) names.insert(item->mainName);
  if (names.size() <= boxes.size())
    report("/items", engine::StrFormat("the %zu boxes want different items and a serve draws past every order, so "
                                       "there must be more than %zu items of different names; there are %zu",
                                       boxes.size(), boxes.size(), names.size()));
  shop_draws::CheckPoolSize(report, "/customers", customers.size(), 4, "customers");
  shop_draws::CheckEntries(report, "/boxes", boxes);
  shop_draws::CheckEntries(report, "/customers", customers);
  shop_draws::CheckEntries(report, "/items", items);
}

void New_CustomerManager::Start() {
  selectedItems.assign(boxes.size(), nullptr);
  SelectRandomItemsAndHeads();
  // The history starts again at customer 0 once the first orders are out.
  recentHeads.Clear(0);
}

Torvan_Customer* New_CustomerManager::CustomerAt(int index) const {
  // The -1 that DrawHead returns with no customers becomes null here, so callers change no face
  // and play no sound.
  if (index < 0 || index >= static_cast<int>(customers.size())) return nullptr;
  return customers[static_cast<size_t>(index)].get();
}

int New_CustomerManager::DrawHead() {
  if (customers.empty()) return -1;
  const int count = static_cast<int>(customers.size());
  return recentHeads.Draw([&] { return world().random.Range(count); });
}

// A null order blanks the text, whereas ShowFace leaves the old picture standing when the index
// names no customer.
void New_CustomerManager::ShowOrder(size_t box, const engine::Ref<Torvan_Items>& item) {
  auto* b = box < boxes.size() ? boxes[box].get() : nullptr;
  if (auto* text = b ? b->itemText.get() : nullptr) text->text = item ? item->farsiName : std::string();
}

void New_CustomerManager::ShowFace(size_t box, int customer) {
  auto* b = box < boxes.size() ? boxes[box].get() : nullptr;
  auto* head = b ? b->Head.get() : nullptr;
  if (auto* c = CustomerAt(customer); head && c) head->image = c->head;
}

void New_CustomerManager::SelectRandomItemsAndHeads() {
  if (auto* t = timer.get()) t->isCounting = true;
  selectedItems.resize(boxes.size());
  // Orders are drawn from a copy, and the picked entry is erased below, so one entry can't go to
  // two boxes. With fewer entries than boxes the loop ends early and the remaining boxes keep what
  // they had.
  auto candidates = items;
  for (size_t i = 0; i < boxes.size() && !candidates.empty(); ++i) {
    const auto k = static_cast<size_t>(world().random.Range(static_cast<int>(candidates.size())));
    selectedItems[i] = candidates[k];
    ShowOrder(i, selectedItems[i]);
    const int head = DrawHead();
    ShowFace(i, head);
    if (auto* c = CustomerAt(head)) c->PlaySound(Mood::Hi, BubbleAt(i));
    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(k));
  }
}

void New_CustomerManager::OnClickItem(Torvan_Items* _clickedItem) {
  if (!_clickedItem) return;
  const std::string tapped = _clickedItem->mainName;
  const bool wantedNow = std::any_of(selectedItems.begin(), selectedItems.end(),
                                     [&](const auto& o) { return o && o->mainName == tapped; });
  if (!wantedNow) {
    // Nobody wants it: no coin, sound or clock changes; the item only shakes, to say so.
    if (auto* shake = _clickedItem->GetComponent<WrongTapShake>()) shake->Shake();
    return;
  }
  // selectedItems changes as the loop runs, so later boxes avoid orders just dealt. With orders A,
  // B, A and items A, B, C, D, a tap on A gives box 0 C or D; if it gets C, box 2 can only get D.
  for (size_t i = 0; i < boxes.size() && i < selectedItems.size(); ++i) {
    auto* order = selectedItems[i].get();
    if (!order || order->mainName != tapped) continue;
    if (auto* coins = Torvan_CoinManager::Instance) coins->AddCoin();

    // The new order is none of the tapped item and none of what any box wants now.
    std::vector<engine::Ref<Torvan_Items>> candidates;
    for (const auto& item : items) {
      if (!item || item->mainName == tapped) continue;
      bool wanted = std::any_of(selectedItems.begin(), selectedItems.end(),
                                [&](const auto& o) { return o && o->mainName == item->mainName; });
      if (!wanted) candidates.push_back(item);
    }
    if (candidates.empty()) {
      // The customer is served and no other item is left to want: the box stands empty until its
      // next expiry, so a further tap on the same item pays nothing.
      selectedItems[i] = nullptr;
      ShowOrder(i, nullptr);
      if (auto* head = boxes[i]->Head.get()) head->image = {};
      // The loop goes on, since another box may want the same item; this box skips the
      // OnStartSetCustomerTimer call below.
      continue;
    }
    selectedItems[i] = candidates[static_cast<size_t>(world().random.Range(static_cast<int>(candidates.size())))];
    ShowOrder(i, selectedItems[i]);
    const int head = DrawHead();
    ShowFace(i, head);
    if (world().random.Range(0.0f, 1.0f) < kGreetingChance)
      if (auto* c = CustomerAt(head)) c->PlaySound(Mood::Hi, BubbleAt(i));
    if (auto* box = boxes[i].get()) box->OnStartSetCustomerTimer();
  }
}

// Boxes are picked by isEnding, which is read here but not cleared, so it must be set before this
// call.
void New_CustomerManager::SetCustomerForEndingTime() {
  for (size_t i = 0; i < boxes.size() && i < selectedItems.size(); ++i) {
    auto* box = boxes[i].get();
    if (!box || !box->isEnding || items.empty()) continue;
    // Any item may come, even one another box wants already.
    selectedItems[i] = items[static_cast<size_t>(world().random.Range(static_cast<int>(items.size())))];
    ShowOrder(i, selectedItems[i]);
    if (customers.empty()) continue;
    // This draw bypasses DrawHead, so it neither avoids recent customers nor enters the history.
    // If boxes 0 and 2 are both ending, the customer and box kept for the complaint are those of
    // box 2.
    saveRandomHeadIndex = world().random.Range(static_cast<int>(customers.size()));
    endingBox_ = i;
    ShowFace(i, saveRandomHeadIndex);
  }
}

void New_CustomerManager::PlayEndingCustomerSound(Torvan_CustomersSounds::CustomerState mood) {
  if (auto* c = CustomerAt(saveRandomHeadIndex)) c->PlaySound(mood, BubbleAt(endingBox_));
}

SpeechBubble* New_CustomerManager::BubbleAt(size_t box) const {
  auto* b = box < boxes.size() ? boxes[box].get() : nullptr;
  return b ? b->bubble.get() : nullptr;
}
