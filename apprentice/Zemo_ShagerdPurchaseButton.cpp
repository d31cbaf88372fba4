/*
 * Carries out a hiring choice on the manager found through Zemo_ShagerdManager::Instance; the
 * chosen kind is held there, not in this component. Both purchase methods hide the panel and then
 * meet in SetPurchaseType, which restarts the income and ends in SaveShagerdPurchaseStatus.
 * LoadShagerdPurchaseStatus runs the other way, from the store to the manager. Saving and loading
 * both finish by refreshing the manager's buttons.
 */
#include "apprentice/Zemo_ShagerdPurchaseButton.h"

#include "core/SavedState.h"
#include "engine/assert.h"
#include "engine/world.h"

void Zemo_ShagerdPurchaseButton::Fields(engine::FieldVisitor& v) {
  v.Method("OnNormal_Purchase", [this] { OnNormal_Purchase(); });
  v.Method("OnVIP_Purchase", [this] { OnVIP_Purchase(); });
  // A scene call gives the kind by its number: 0 None, 1 Normal, 2 VIP.
  v.MethodFloat("SetPurchaseType", [this](float type) {
    // Compared before the cast, so a fraction such as 1.5, a negative number or a 3 is dropped
    // without effect.
    if (type == 0 || type == 1 || type == 2) SetPurchaseType(static_cast<Zemo_ShagerdManager::PurchaseType>(type));
  });
  v.Method("SaveShagerdPurchaseStatus", [this] { SaveShagerdPurchaseStatus(); });
  v.Method("LoadShagerdPurchaseStatus", [this] { LoadShagerdPurchaseStatus(); });
}

void Zemo_ShagerdPurchaseButton::OnNormal_Purchase() {
  if (auto* m = Zemo_ShagerdManager::Instance)
    if (auto* p = m->shagerdPanel.get()) p->SetActive(false);
  SetPurchaseType(Zemo_ShagerdManager::PurchaseType::Normal);
}

void Zemo_ShagerdPurchaseButton::OnVIP_Purchase() {
  if (auto* m = Zemo_ShagerdManager::Instance)
    if (auto* p = m->shagerdPanel.get()) p->SetActive(false);
  SetPurchaseType(Zemo_ShagerdManager::PurchaseType::VIP);
}

void Zemo_ShagerdPurchaseButton::SetPurchaseType(Zemo_ShagerdManager::PurchaseType type) {
  auto* m = Zemo_ShagerdManager::Instance;
  KAVEL_FAIL_COND(!m);
  m->purchaseType = type;
  // Counting starts again from now; an amount already counted stays to be handed over.
  m->owedAtStart_ = 0;
  // Written before the save below, so the one Save() there follows both the new moment and the new
  // kind.
  SavedState::WriteTime(world().store, m->lastQuitTimeKey, world().clock.Now());
  SaveShagerdPurchaseStatus();
}

void Zemo_ShagerdPurchaseButton::SaveShagerdPurchaseStatus() {
  auto* m = Zemo_ShagerdManager::Instance;
  KAVEL_FAIL_COND(!m);
  world().store.SetInt(SavedState::kPurchaseType, static_cast<int>(m->purchaseType));
  world().store.Save();
  m->UpdateButtonInteractivity();
}

void Zemo_ShagerdPurchaseButton::LoadShagerdPurchaseStatus() {
  auto* m = Zemo_ShagerdManager::Instance;
  KAVEL_FAIL_COND(!m);
  auto& store = world().store;
  // A missing key counts as 0, which is None.
  int stored = store.HasKey(SavedState::kPurchaseType) ? store.GetInt(SavedState::kPurchaseType) : 0;
  // A value outside the three kinds is no hire.
  m->purchaseType = stored == 1 || stored == 2 ? static_cast<Zemo_ShagerdManager::PurchaseType>(stored)
                                               : Zemo_ShagerdManager::PurchaseType::None;
  m->UpdateButtonInteractivity();
}
