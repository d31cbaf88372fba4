#include "story/Zemo_QuestPanel.h"

#include <string>

#include "core/CoinManager.h"
#include "core/SavedState.h"
#include "core/TownListener.h"
#include "engine/world.h"
#include "story/QuestProgress.h"
#include "story/Zemo_DialogueManager.h"
#include "text/Numbers.h"

namespace {
// The current quest was paid for and not yet completed (the game was left during what follows
// the purchase): it is not charged again.
bool CurrentQuestPaidFor(const engine::Store& store) {
  auto* qm = QuestProgress::Current();
  return qm && store.HasKey(SavedState::kPaidQuestIndex) &&
         store.GetInt(SavedState::kPaidQuestIndex) == qm->currentQuestIndex;
}

// Whether the quest's window opens: paid for already, or affordable now (the wallet compares).
bool CanTake(const engine::Store& store, const Zemo_QuestData& quest) {
  return CurrentQuestPaidFor(store) || CoinManager::CanPay(store, quest.coinRequirement);
}
}  // namespace

void Zemo_QuestPanel::ShowQuestWindow(Zemo_QuestData* _quest) {
  currentQuest = _quest;
  if (!_quest) return;
  if (!_quest->beforeBuyDialogues.empty()) {
    engine::Ref<Zemo_QuestPanel> self(this);
    if (auto* dm = Zemo_DialogueManager::Instance)
      dm->StartDialogue(_quest->beforeBuyDialogues, [self] {
        if (auto* p = self.get()) p->Show();
      });
    return;
  }
  if (!CanTake(world().store, *_quest)) return;
  Show();
}

void Zemo_QuestPanel::Show() {
  gameObject()->SetActive(true);
  if (!currentQuest) return;
  if (auto* t = coinTextQuest.get()) t->text = PersianNumber(currentQuest->coinRequirement);
  if (auto* image = questImage.get()) image->image = currentQuest->questSprite;
}

void Zemo_QuestPanel::AcceptQuest() {
  auto* qm = QuestProgress::Current();
  auto* dm = Zemo_DialogueManager::Instance;
  if (!qm || !currentQuest) return;
  auto& store = world().store;
  const bool paidFor = CurrentQuestPaidFor(store);
  if (qm->isGameEnded) qm->ShowQuestPoint(false);
  Zemo_QuestData* q = qm->currentQuest;
  if (!q) return;
  // The balance meets the price once, in the payment itself.
  if (!paidFor && !CoinManager::TryPay(store, q->coinRequirement)) {
    HideQuestWindow();
    if (dm) dm->StartDialogue(currentQuest->dontHaveEnoughCoinDialogues, [] {});
    return;
  }
  if (TownListener* town = TownListener::Current()) town->QuestBought();
  if (!paidFor) {
    // The payment and the quest it paid for are committed together: leaving during what follows
    // the purchase neither loses the coins nor charges them again.
    store.SetInt(SavedState::kPaidQuestIndex, qm->currentQuestIndex);
    store.Save();
  }
  HideQuestWindow();
  qm->FollowPurchase();
}
