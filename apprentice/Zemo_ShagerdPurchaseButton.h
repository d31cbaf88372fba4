#pragma once
// The hire controls of the older apprentice record: each choice closes its panel, stores the kind
// with a fresh reference moment, and saves.

#include "apprentice/Zemo_ShagerdManager.h"
#include "engine/component.h"

class Zemo_ShagerdPurchaseButton : public engine::Component {
 public:
  void Fields(engine::FieldVisitor& v) override;

  void OnNormal_Purchase();
  void OnVIP_Purchase();
  void SetPurchaseType(Zemo_ShagerdManager::PurchaseType type);
  void SaveShagerdPurchaseStatus();
  void LoadShagerdPurchaseStatus();
};
