/*
 * Runs the menu: at start the saved quest index and the ended flag decide what is offered.
 * Starting the first episode fades to black, waits and loads the game scene, or first asks about a
 * new game when the saved one has ended. Both the fade and a confirmed new game set `starting_`,
 * which makes further starts and the closing of the episode picker do nothing. Apart from this, a
 * listener held from Start to OnDestroy grants collected gifts and saves them.
 */
#include "town/Menu.h"

#include "town/LeaveConfirm.h"

#include "apprentice/Zemo_NewShagerdManager.h"
#include "gifts/Gifts.h"

#include "town/BlackScreen.h"

#include "core/CoinManager.h"
#include "core/SavedState.h"
#include "core/SceneNames.h"
#include "core/StoryIndex.h"
#include "engine/log.h"
#include "engine/world.h"

void Menu::Fields(engine::FieldVisitor& v) {
  v.Field("shagerdPanel", shagerdPanel);
  v.Field("blackScreen", blackScreen);
  v.Field("fadeDuration", fadeDuration);
  v.Field("UIClick_1_Source", UIClick_1_Source);
  v.Field("UIClick_2_Source", UIClick_2_Source);
  v.Field("episodeSection", episodeSection);
  v.Field("e2_LockedPanel", e2_LockedPanel);
  v.Field("e2_LockedHint", e2_LockedHint);
  v.Field("newGameButton", newGameButton);
  v.Field("newGamePanel", newGamePanel);
  v.Method("PlayGame", [this] { PlayGame(); });
  v.Method("StartEpisode_One", [this] { StartEpisode_One(); });
  v.Method("StartEpisode_Two", [this] { StartEpisode_Two(); });
  v.Method("FadeToBlack", [this] { FadeToBlack(); });
  v.Method("OpenShagerdPanel", [this] { OpenShagerdPanel(); });
  v.Method("CloseEpisodeSection", [this] { CloseEpisodeSection(); });
  v.Method("ShowEpisodeTwoLocked", [this] { ShowEpisodeTwoLocked(); });
  v.Method("OpenNewGameConfirm", [this] { OpenNewGameConfirm(); });
  v.Method("CancelNewGame", [this] { CancelNewGame(); });
  v.Method("ConfirmNewGame", [this] { ConfirmNewGame(); });
}

void Menu::Start() {
  questIndex_ = world().store.GetInt(SavedState::kCurrentQuestIndex, 0);
  // The listener captures this menu, so OnDestroy must remove it; a gift collected later would
  // otherwise call into a destroyed object.
  giftListener_ = Pellor::FetchGifts::OnCollected().AddListener(
      [this](int categoryIndex, int item) { FetchGifts_OnCollected(categoryIndex, item); });
  if (auto* apprentice = Zemo_NewShagerdManager::Instance) apprentice->LoadShagerd();
  if (auto* b = blackScreen.get()) {
    b->color = engine::Color::Black();
    b->gameObject()->SetActive(false);
  }
  if (auto* lock = e2_LockedPanel.get()) lock->SetActive(!StoryIndex::MenuOffersEpisodeTwo(questIndex_));
  gameEnded_ = SavedState::ReadFlag(world().store, SavedState::kIsGameEnded);
  if (auto* b = newGameButton.get()) b->SetActive(gameEnded_);
  if (auto* p = newGamePanel.get()) p->SetActive(false);
}

void Menu::OnDestroy() {
  if (giftListener_) Pellor::FetchGifts::OnCollected().RemoveListener(giftListener_);
  // Cleared only while it still points here, so a menu that has already taken over stays
  // registered.
  if (Instance == this) Instance = nullptr;
}

void Menu::PlayGame() {
  if (auto* s = UIClick_2_Source.get()) s->Play();
  if (auto* e = episodeSection.get()) e->SetActive(true);
}

void Menu::StartEpisode_One() {
  // A second tap during the fade would start another fade and another scene load.
  if (starting_) return;
  if (gameEnded_) {
    OpenNewGameConfirm();
    return;
  }
  FadeToBlack();
}

void Menu::Update() {
  auto* section = episodeSection.get();
  if (!section || !section->activeSelf() || starting_) return;
  if (!world().input.keyPressedThisFrame("Escape") && !world().input.keyPressedThisFrame("Back")) return;
  // Where the menu has a keeper of the Back key, it closes the top panel (this one through
  // CloseEpisodeSection); one press must not also ask to leave.
  if (world().FindFirst<LeaveConfirm>()) return;
  CloseEpisodeSection();
}

void Menu::CloseEpisodeSection() {
  if (starting_) return;
  if (auto* s = UIClick_1_Source.get()) s->Play();
  if (auto* hint = e2_LockedHint.get()) hint->SetActive(false);
  if (auto* e = episodeSection.get()) e->SetActive(false);
}

void Menu::ShowEpisodeTwoLocked() {
  if (auto* s = UIClick_1_Source.get()) s->Play();
  if (auto* hint = e2_LockedHint.get()) hint->SetActive(true);
}

void Menu::OpenNewGameConfirm() {
  if (auto* s = UIClick_1_Source.get()) s->Play();
  if (auto* p = newGamePanel.get()) p->SetActive(true);
}

void Menu::CancelNewGame() {
  if (auto* s = UIClick_1_Source.get()) s->Play();
  if (auto* p = newGamePanel.get()) p->SetActive(false);
}

void Menu::ConfirmNewGame() {
  if (starting_) return;
  // Set before the save is emptied, so a second tap cannot empty it again or ask for the scene
  // twice.
  starting_ = true;
  if (auto* s = UIClick_2_Source.get()) s->Play();
  world().store.StartAfresh();
  // The menu starts again on the empty save, as on a first run.
  world().LoadScene(SceneNames::kMenu);
}

void Menu::OpenShagerdPanel() {
  if (auto* s = UIClick_1_Source.get()) s->Play();
  if (auto* p = shagerdPanel.get()) p->SetActive(true);
}

engine::Routine Menu::FadeBlackScreenToStart() {
  starting_ = true;
  co_await RaiseBlackScreen(world(), blackScreen, fadeDuration);
  // The black is held for two more seconds: with a fade of 1 s the scene is asked for about 3 s
  // after the start. Without a black screen the fade ends at once and only this wait remains.
  co_await engine::WaitSeconds(2);
  world().LoadScene(SceneNames::kGamePlay);
}

void Menu::FetchGifts_OnCollected(int categoryIndex, int item) {
  auto& store = world().store;
  // Only for coins is `item` used, as the amount to add; the apprentice gifts ignore it.
  switch (categoryIndex) {
    case kGiftCoins: {
      CoinManager::Add(store, item);
      break;
    }
    case kGiftVipApprentice:
      if (auto* apprentice = Zemo_NewShagerdManager::Instance) apprentice->BuyVIPShagerd();
      break;
    case kGiftNormalApprentice:
      if (auto* apprentice = Zemo_NewShagerdManager::Instance) apprentice->BuyNormalShagerd();
      break;
    default:
      // An unknown category leaves before the save and the log line, so it is not recorded as
      // granted.
      return;
  }
  // The gift is committed with its collect: coins and apprentice are in the saved file at once,
  // whatever ends the game next.
  store.Save();
  engine::Log::Infof("gift granted and saved: category %d, item %d", categoryIndex, item);
}
