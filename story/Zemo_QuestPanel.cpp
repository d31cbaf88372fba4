#include "story/Zemo_QuestPanel.h"

#include <string>

#include "core/CoinManager.h"
#include "core/GameManager.h"
#include "core/SavedState.h"
#include "engine/world.h"
#include "story/Zemo_DialogueManager.h"
#include "story/Zemo_QuestManager.h"
#include "text/Numbers.h"

namespace {
// The current quest was paid for and not yet completed (the game was left during what follows
// the purchase): it is not charged again.
bool CurrentQuestPaidFor(const engine::Store& store) {
  auto* qm = Zemo_QuestManager::Instance;
  return qm && store.HasKey(SavedState::kPaidQuestIndex) &&
         store.GetInt(SavedState::kPaidQuestIndex) == qm->currentQuestIndex;
}

// The one comparison of the balance with a quest's price: paid for already, or affordable now.
bool CanTake(const engine::Store& store, const Zemo_QuestData& quest) {
  return CurrentQuestPaidFor(store) || CoinManager::Coins(store) >= quest.coinRequirement;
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
  auto* qm = Zemo_QuestManager::Instance;
  auto* gm = GameManager::Instance;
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
  if (gm)
    if (auto* s = gm->BuyAudioSource.get()) s->Play();
  if (!paidFor) {
    // The payment and the quest it paid for are committed together: leaving during what follows
    // the purchase neither loses the coins nor charges them again.
    store.SetInt(SavedState::kPaidQuestIndex, qm->currentQuestIndex);
    store.Save();
  }
  HideQuestWindow();
  bool hasAfter = !q->afterBuyDialogues.empty();
  if (q->isAtCafe && gm) gm->FadeToBlackAfterPurchase();
  if (hasAfter && !q->isOnlyDialogue && q->isBlackPageAppear && gm) gm->FadeToBlackAfterPurchase();
  if (q->isAtCafe || !hasAfter) return;
  if (q->ringingAfterBuy) {
    if (dm) dm->StartDialogue(q->afterBuyDialogues, [] {});
    return;
  }
  if (q->isBlackPageAppear) return;
  if (dm)
    dm->StartDialogue(q->afterBuyDialogues, [] {
      auto* m = Zemo_QuestManager::Instance;
      if (!m) return;
      m->NextQuest();
      if (m->isGameEnded) m->EnterGameOver();
    });
}
