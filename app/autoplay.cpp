#include "app/autoplay.h"

#include <cmath>
#include <cstdio>

#include "apprentice/Zemo_NewShagerdManager.h"
#include "core/CoinManager.h"
#include "town/GameManager.h"
#include "core/PlayerMovement.h"
#include "core/SavedState.h"
#include "engine/gameobject.h"
#include "engine/log.h"
#include "engine/widgets.h"
#include "engine/world.h"
#include "grocery/MarketBox.h"
#include "grocery/MarketItems.h"
#include "grocery/Torvan_CoinManager.h"
#include "grocery/Torvan_CustomerBox.h"
#include "grocery/Torvan_Items.h"
#include "story/Zemo_DialogueManager.h"
#include "story/Zemo_QuestData.h"
#include "story/Zemo_QuestManager.h"
#include "story/Zemo_QuestPointerShower.h"
#include "street/NewGameplay.h"

namespace {

using engine::InputEvent;
using T = InputEvent::Type;

// The finger that holds a walk button and the one that taps: a phone player walks with one thumb
// and taps with the other.
constexpr int kWalkFinger = 1, kTapFinger = 2;
// Where a tap reads the next dialogue line: the middle of the screen, clear of every control.
constexpr engine::Vec2 kDialogueTap{960, 300};
// Coins a delivery pays, as the street game's help says.
constexpr int kDeliveryCoins = 20;
// How often the apprentice is visited for what he has earned (seconds of play).
constexpr double kApprenticeVisits = 300;

}  // namespace

AutoPlayer::AutoPlayer(uint32_t seed, std::filesystem::path ledger) : random_(seed), ledgerPath_(std::move(ledger)) {
  vip_ = random_.Range(2) == 1;
}

AutoPlayer::~AutoPlayer() {
  if (ledger_) std::fclose(ledger_);
}

void AutoPlayer::Ledger(const char* what, int coins) {
  if (ledgerPath_.empty()) return;
  if (!ledger_) ledger_ = std::fopen(ledgerPath_.string().c_str(), "a");
  if (!ledger_) return;
  // Written and flushed before the tap it stands for reaches the game: a process killed between
  // the two has its ledger count one tap too many, never one too few.
  std::fprintf(ledger_, "%s %d\n", what, coins);
  std::fflush(ledger_);
}

void AutoPlayer::Pause(double base) { nextAction_ = now_ + base + random_.Range(0.0f, 0.2f); }

bool AutoPlayer::Shown(engine::World& world, const std::string& path) const {
  auto* o = world.Find(path);
  return o && o->activeInHierarchy();
}

bool AutoPlayer::OnScreen(engine::World& world, const std::string& path) const {
  if (!Shown(world, path)) return false;
  auto p = engine::ScreenPointOf(world, path);
  // Clear of the screen's edges, where the arrows and the walk buttons sit.
  return p && p->x > 260 && p->x < 1660 && p->y > 0 && p->y < 1080;
}

void AutoPlayer::TapAt(engine::Vec2 p, std::vector<InputEvent>& out) {
  out.push_back({T::PointerDown, p, {}, kTapFinger});
  pending_.push_back({T::PointerUp, p, {}, kTapFinger});
}

bool AutoPlayer::TapShown(engine::World& world, const std::string& path, std::vector<InputEvent>& out) {
  if (!Shown(world, path)) return false;
  auto p = engine::ScreenPointOf(world, path);
  if (!p || !world.screen.Contains(*p)) return false;
  TapAt(*p, out);
  return true;
}

bool AutoPlayer::TapPlace(engine::World& world, const std::string& path, bool ordersInHand,
                          std::vector<InputEvent>& out) {
  // With orders in hand any tap on the street may end at the delivery marker (it may stand in
  // front of the place meant), and arriving there hands one order over: the ledger counts it.
  if (ordersInHand && Shown(world, path)) Ledger("deliver", kDeliveryCoins);
  return TapShown(world, path, out);
}

void AutoPlayer::Walk(engine::World& world, int direction, std::vector<InputEvent>& out) {
  if (direction == walking_ && (direction == 0 || Shown(world, walkButton_))) return;
  if (walking_ != 0) {
    // The thumb comes off the button; it presses the other one in a later frame, as a thumb does
    // (a lift and a press of one finger in one frame would leave the first button held).
    if (auto p = engine::ScreenPointOf(world, walkButton_)) out.push_back({T::PointerUp, *p, {}, kWalkFinger});
    walking_ = 0;
    walkButton_.clear();
    return;
  }
  if (direction == 0) return;
  const char* side = direction < 0 ? "LeftButton" : "RightButton";
  for (const char* group : {"UI/Controls/Bottom/Movement/", "UI/Controls/Bottom/ChamedanControls/"}) {
    std::string path = std::string(group) + side;
    if (!Shown(world, path)) continue;
    if (auto p = engine::ScreenPointOf(world, path)) {
      out.push_back({T::PointerDown, *p, {}, kWalkFinger});
      walking_ = direction;
      walkButton_ = path;
      walkSince_ = now_;
      walkFromX_ = std::nanf("");
    }
    return;
  }
}

void AutoPlayer::EventsFor(engine::World& world, double runTime, uint64_t, std::vector<InputEvent>& out) {
  out.insert(out.end(), pending_.begin(), pending_.end());
  pending_.clear();
  now_ = runTime;
  std::string scene = world.IsSceneLoaded("Menu")          ? "Menu"
                      : world.IsSceneLoaded("Torvan")      ? "Torvan"
                      : world.IsSceneLoaded("TorvanBoxes") ? "TorvanBoxes"
                      : world.IsSceneLoaded("GamePlay")    ? "GamePlay"
                                                           : "";
  if (scene != lastScene_) {
    // A new scene: whatever was held is let go, and the player looks before acting.
    if (walking_ != 0) {
      out.push_back({T::PointerUp, {0, 0}, {}, kWalkFinger});
      walking_ = 0;
      walkButton_.clear();
    }
    lastScene_ = scene;
    Pause(0.5);
  }
  if (now_ >= nextReport_) {
    nextReport_ = now_ + 60;
    auto* qm = Zemo_QuestManager::Instance;
    engine::Log::Infof("autoplay: %.0f s, %s, quest %d, %d coins, %d shifts", now_, scene.empty() ? "-" : scene.c_str(),
                       qm ? qm->currentQuestIndex : world.store.GetInt(SavedState::kCurrentQuestIndex, 0),
                       CoinManager::Coins(world.store), tally_.shifts);
  }
  if (now_ < nextAction_ || finished_) return;
  if (scene == "Menu")
    Menu(world, out);
  else if (scene == "Torvan" || scene == "TorvanBoxes")
    Shop(world, out);
  else if (scene == "GamePlay")
    Town(world, out);
}

void AutoPlayer::Menu(engine::World& world, std::vector<InputEvent>& out) {
  if (playAgain_ && TapShown(world, "MenuCanvas/NewGamePanel/ConfirmButton", out)) return Pause(1);
  if (Shown(world, "MenuCanvas/NewGameButton")) {
    // The menu offers a new game only once the story is over.
    if (playAgain_) {
      ++tally_.stories;
      TapShown(world, "MenuCanvas/NewGameButton", out);
      return Pause(0.5);
    }
    finished_ = true;
    engine::Log::Infof("autoplay: the story is over (%d shifts, %d orders served, %d quests taken, %d lines read)",
                       tally_.shifts, tally_.served, tally_.questsTaken, tally_.dialogueTaps);
    return;
  }
  for (const char* close : {"MenuCanvas/LeavePanel/StayButton", "MenuCanvas/SettingsPanel/CloseButton",
                            "MenuCanvas/ShagerdPanel/CloseButton", "MenuCanvas/Phone/Close",
                            "MenuCanvas/GiftsWindow/CloseButton"})
    if (TapShown(world, close, out)) return Pause(0.3);
  if (TapShown(world, "MenuCanvas/EpisodeSection/EpisodeOneButton", out)) return Pause(4);
  if (TapShown(world, "MenuCanvas/PlayButton", out)) return Pause(0.4);
}

void AutoPlayer::Shop(engine::World& world, std::vector<InputEvent>& out) {
  if (TapShown(world, "Canvas/ResultPage/ReturnButton", out)) {
    ++tally_.shifts;
    return Pause(3);
  }
  for (const char* close : {"Canvas/TutorialPanel/OkButton", "Canvas/PausePanel/ResumeButton"})
    if (TapShown(world, close, out)) return Pause(0.3);
  // The orders the boxes show, each served by the shelf item of that name.
  std::vector<std::string> wanted;
  auto read = [&](const engine::GameObject* box, const engine::RtlText* text) {
    if (box->activeInHierarchy() && text && text->gameObject()->activeInHierarchy() && !text->text.empty())
      wanted.push_back(text->text);
  };
  for (auto* b : world.FindAll<MarketBox>()) read(b->gameObject(), b->itemText.get());
  for (auto* b : world.FindAll<Torvan_CustomerBox>()) read(b->gameObject(), b->itemText.get());
  if (wanted.empty()) return Pause(0.1);
  const std::string& order = wanted[static_cast<size_t>(random_.Range(static_cast<int>(wanted.size())))];
  std::string item;
  for (auto* i : world.FindAll<MarketItems>())
    if (i->farsiName == order && i->gameObject()->activeInHierarchy()) item = i->gameObject()->Path();
  for (auto* i : world.FindAll<Torvan_Items>())
    if (i->farsiName == order && i->gameObject()->activeInHierarchy()) item = i->gameObject()->Path();
  if (!item.empty() && Shown(world, item)) {
    Ledger("serve", Torvan_CoinManager::Instance ? Torvan_CoinManager::Instance->itemsPrice : 0);
    if (TapShown(world, item, out)) ++tally_.served;
  }
  // A quick player's pace: an order a little under a second, finding the item on the shelf.
  Pause(0.7);
}

void AutoPlayer::Town(engine::World& world, std::vector<InputEvent>& out) {
  auto* qm = Zemo_QuestManager::Instance;
  auto* dm = Zemo_DialogueManager::Instance;
  auto* gm = GameManager::Instance;
  auto& store = world.store;
  const int coins = CoinManager::Coins(store);
  const int quest = qm ? qm->currentQuestIndex : -1;
  if (quest != lastQuest_) {
    lastQuest_ = quest;
    targetTaps_ = 0;
    deliveryTaps_ = 0;
    exploring_ = 0;
  }
  // What the quest asks for, as the quest window shows it; nothing once it is paid for.
  int price = 0;
  if (qm && qm->currentQuest &&
      !(store.HasKey(SavedState::kPaidQuestIndex) && store.GetInt(SavedState::kPaidQuestIndex) == quest))
    price = qm->currentQuest->coinRequirement;
  wantsWork_ = price > coins;

  // Panels that ask for an answer come first.
  for (const char* close : {"UI/PausePanel/ResumeButton", "UI/HistoryPanel/CloseButton", "UI/DornikPanel/CloseButton",
                            "UI/MelvraPanel/CloseButton", "UI/KarvoPanel/CloseButton",
                            "UI/ShagerdActivePanel/OkButton", "UI/GameplayTutorial/OkButton"})
    if (Shown(world, close)) {
      Walk(world, 0, out);
      TapShown(world, close, out);
      return Pause(0.3);
    }
  if (Shown(world, "UI/ShagerdPanel/Normal")) {
    // The apprentice's hiring panel: one kind or the other, by the seed.
    Walk(world, 0, out);
    TapShown(world, vip_ ? "UI/ShagerdPanel/VIP" : "UI/ShagerdPanel/Normal", out);
    ++tally_.hires;
    return Pause(0.5);
  }
  if (Shown(world, "UI/WorkPanel/GoButton")) {
    Walk(world, 0, out);
    TapShown(world, wantsWork_ || (qm && qm->currentQuest && qm->currentQuest->isGoingToWork) ? "UI/WorkPanel/GoButton"
                                                                                               : "UI/WorkPanel/CloseButton",
             out);
    return Pause(1);
  }
  if (Shown(world, "UI/QuestPanel/AcceptButton")) {
    Walk(world, 0, out);
    if (!wantsWork_) {
      TapShown(world, "UI/QuestPanel/AcceptButton", out);
      ++tally_.questsTaken;
    } else {
      TapShown(world, "UI/QuestPanel/CloseButton", out);
    }
    return Pause(0.5);
  }
  if (dm && dm->isDialogueActive) {
    exploring_ = 0;
    Walk(world, 0, out);
    TapAt(kDialogueTap, out);
    ++tally_.dialogueTaps;
    return Pause(0.3);
  }
  if (TapShown(world, "HomeView/HomeUI/Group/GoOutButton", out)) return Pause(1);
  auto* pm = gm ? gm->playerMovement.get() : nullptr;
  if (!pm || !Shown(world, "UI/Controls/Bottom")) return Pause(0.2);
  if (pm->IsAutoMoving()) return Pause(0.2);

  const float playerX = pm->transform().position().x;
  // A walk button that was pressed while the controls could not take it does not walk: a player
  // sees Kavel standing and presses again.
  if (walking_ != 0 && (std::isnan(walkFromX_) || std::fabs(playerX - walkFromX_) > 0.01f)) {
    walkFromX_ = playerX;
    walkSince_ = now_;
  } else if (walking_ != 0 && now_ - walkSince_ > 1) {
    // Or Kavel stands at the end of the street: an explorer turns round.
    if (exploring_ != 0) exploring_ = -exploring_;
    Walk(world, 0, out);
    walkSince_ = now_;
    return Pause(0.1);
  }
  // Deliveries on the way: the order circles say whether orders are in hand; the marker of the
  // next delivery, or the crate that refills them, is tapped when it comes into view.
  bool ordersInHand = false;
  if (auto* street = NewGameplay::Instance)
    if (auto* capacity = street->gameplayCapacity.get())
      for (auto& c : capacity->fullCircles)
        if (c && c->activeInHierarchy()) ordersInHand = true;
  if (ordersInHand && now_ - lastDelivery_ > 4 && OnScreen(world, "Places/GameplayPoint")) {
    lastDelivery_ = now_;
    ++deliveryTaps_;
    Walk(world, 0, out);
    TapPlace(world, "Places/GameplayPoint", ordersInHand, out);
    ++tally_.deliveries;
    return Pause(1);
  }
  if (!ordersInHand && now_ - lastRefill_ > 30 && OnScreen(world, "Places/RefreshPoint")) {
    lastRefill_ = now_;
    Walk(world, 0, out);
    TapPlace(world, "Places/RefreshPoint", ordersInHand, out);
    return Pause(1);
  }
  // The apprentice: hired as soon as his place shows, then visited now and then for his coins.
  auto* apprentice = Zemo_NewShagerdManager::Instance;
  const bool hired = apprentice && apprentice->CurrentShagerd.Type != ShagerdType::None;
  if (!wantsWork_ && Shown(world, "Places/ShagerdPoint") && (!hired || now_ - lastApprentice_ > kApprenticeVisits)) {
    if (OnScreen(world, "Places/ShagerdPoint")) {
      lastApprentice_ = now_;
      Walk(world, 0, out);
      TapPlace(world, "Places/ShagerdPoint", ordersInHand, out);
      return Pause(1.5);
    }
    float x = world.Find("Places/ShagerdPoint")->transform().position().x;
    Walk(world, x < playerX ? -1 : 1, out);
    return Pause(0.1);
  }
  // The quest's place has been reached again and again and the quest goes on: what the story
  // asks now is somewhere else along the street. Walk it, turning at its ends.
  if (!wantsWork_ && targetTaps_ >= 3) {
    if (exploring_ == 0) exploring_ = -1;
    Walk(world, exploring_, out);
    return Pause(0.1);
  }
  // Where to go: the grocery when the quest costs more than the wallet holds; else a delivery
  // or two while orders are in hand (their arrows show the way); else the quest.
  std::string target = wantsWork_                                    ? "Places/WorkPointer"
                       : ordersInHand && deliveryTaps_ < 2 ? "Places/GameplayPoint"
                                                                     : "QuestPoint";
  if (Shown(world, target)) {
    if (OnScreen(world, target)) {
      Walk(world, 0, out);
      TapPlace(world, target, ordersInHand, out);
      if (target == "QuestPoint") ++targetTaps_;
      return Pause(1.5);
    }
    float x = world.Find(target)->transform().position().x;
    Walk(world, x < playerX ? -1 : 1, out);
    return Pause(0.1);
  }
  // The quest's arrows point to it while it is out of view.
  if (auto* arrows = Zemo_QuestPointerShower::Instance) {
    auto shown = [](const engine::Ref<engine::Image>& i) { return i && i->gameObject()->activeInHierarchy(); };
    if (shown(arrows->leftCircle)) return Walk(world, -1, out), Pause(0.1);
    if (shown(arrows->rightCircle)) return Walk(world, 1, out), Pause(0.1);
  }
  Walk(world, 0, out);
  Pause(0.3);
}
