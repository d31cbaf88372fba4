/*
 * Carries a tap on the apprentice's place through to a hand-over of coins or to a hiring. The tap
 * sets the target and starts the walk, and arrival branches on whether an apprentice is hired: his
 * greeting ends in the payment, while the introduction leads, with a short wait on either side, to
 * the hiring panel. The panel hires through Zemo_NewShagerdManager and uses confirming_ to hold
 * off further choices and cancelling until it has closed itself.
 */
#include "apprentice/ClickablePoint_Shagerd.h"

#include "apprentice/Zemo_NewShagerdManager.h"
#include "apprentice/Zemo_ShagerdManager.h"
#include "core/PlayerMovement.h"
#include "core/TownListener.h"
#include "engine/log.h"
#include "engine/world.h"
#include "story/Zemo_DialogueManager.h"

void ShagerdPanel::OpenShagerdPanel() {
  confirming_ = false;
  ShowConfirmation(false);
  if (auto* p = shagerdPanel.get()) p->SetActive(true);
}

void ShagerdPanel::CancelPanel() {
  if (confirming_) return;  // the hire is made; the panel closes by itself
  if (auto* p = shagerdPanel.get()) p->SetActive(false);
  if (auto* dm = Zemo_DialogueManager::Instance) dm->StartDialogue_Shagerd_DontBuy([] {});
}

void ShagerdPanel::ShowConfirmation(bool shown) {
  if (auto* c = confirmation.get()) c->SetActive(shown);
  if (auto* n = note.get()) n->SetActive(!shown);
}

// Both Buy methods save before they return, so the hire does not depend on the closing routine
// running to its end.
void ShagerdPanel::Choose(bool vip) {
  if (confirming_) return;
  if (auto* m = Zemo_NewShagerdManager::Instance) vip ? m->BuyVIPShagerd() : m->BuyNormalShagerd();
  // The hire is saved and the chosen card says so; the player sees it before the panel goes.
  confirming_ = true;
  ShowConfirmation(true);
  StartRoutine(CloseAfterConfirmation());
}

engine::Routine ShagerdPanel::CloseAfterConfirmation() {
  co_await engine::WaitSeconds(kConfirmSeconds);
  confirming_ = false;
  ShowConfirmation(false);
  if (auto* p = shagerdPanel.get()) p->SetActive(false);
}

void ShagerdBoy::OnClick() {
  if (auto* p = point.get(); p && p->gameObject()->activeInHierarchy()) p->OnClick();
}

void ClickablePoint_Shagerd::OnClick() {
  // Without a manager the old target stays, and CurrentLeg then gives no leg to walk.
  if (auto* m = shagerdManager.get()) shagerdPos = m->shagerdPointerPos.xy();
  isMoving = true;
}

std::optional<WalkToPlace::Leg> ClickablePoint_Shagerd::CurrentLeg() {
  auto* manager = shagerdManager.get();
  if (!manager) return std::nullopt;
  // After OnClick both values are the same x. MoveToShagerdPointPosition can set them apart: a
  // point at x 5 with the pointer at 3 gives a leg of 5 and 3.
  return Leg{shagerdPos.x, manager->shagerdPointerPos.x};
}

void ClickablePoint_Shagerd::OnStep(PlayerMovement&, bool right) {
  if (TownListener* town = TownListener::Current())
    if (auto* apprentice = town->Apprentice()) apprentice->transform().SetRotationY(right ? 180 : 0);
}

void ClickablePoint_Shagerd::OnArrival(PlayerMovement& player, float) {
  player.StandStill();
  auto* dm = Zemo_DialogueManager::Instance;
  auto* apprentice = Zemo_NewShagerdManager::Instance;
  // The kind decides, not the coins: a hired apprentice who has earned nothing still greets the
  // player, and CheckAndAddCoins then returns without paying.
  if (apprentice && apprentice->CurrentShagerd.Type != ShagerdType::None) {
    if (dm)
      dm->StartDialogue_Shagerd_IsActive([] {
        // Instance is read again when the callback runs, since the manager clears it on
        // destruction and may be gone by then.
        if (auto* m = Zemo_NewShagerdManager::Instance) m->CheckAndAddCoins();
      });
  } else {
    StartRoutine(StartDialogueWithDelay());
  }
}

engine::Routine ClickablePoint_Shagerd::StartDialogueWithDelay() {
  co_await engine::WaitSeconds(0.3);
  // The callback holds a Ref and tests it, because this component may no longer exist when the
  // dialogue ends.
  engine::Ref<ClickablePoint_Shagerd> self(this);
  if (auto* dm = Zemo_DialogueManager::Instance)
    dm->StartDialogue_Shagerd([self] {
      // The point is hidden while the dialogue plays; its end has shown the point again (the
      // apprentice's place shows whenever the point could be reached), so the wait is its own.
      if (auto* p = self.get()) p->StartRoutine(p->OpenShagerdWindowWithDelay());
    });
}

engine::Routine ClickablePoint_Shagerd::OpenShagerdWindowWithDelay() {
  co_await engine::WaitSeconds(0.3);
  if (auto* m = shagerdManager.get())
    if (auto* panel = m->shagerdPanel.get()) panel->OpenShagerdPanel();
}

void ShagerdPanel::ShagerdActive() { engine::Log::Info("apprentice panel: active"); }

void ClickablePoint_Shagerd::CheckShagerdPurchase() {
  auto* record = Zemo_ShagerdManager::Instance;
  // Relies on CalculateCollectedCoins having filled coinsToCollect; until then there is no
  // greeting.
  if (!record || record->purchaseType == Zemo_ShagerdManager::PurchaseType::None || record->coinsToCollect <= 0) return;
  if (auto* dm = Zemo_DialogueManager::Instance)
    dm->StartDialogue_Shagerd_IsActive([] {
      // OnCharacterClick tests the amount again and sets it to 0 once paid, so a second callback
      // pays nothing more.
      if (auto* r = Zemo_ShagerdManager::Instance) r->OnCharacterClick();
    });
}
