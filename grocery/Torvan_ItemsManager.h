#pragma once
// Every item of the shop, for the order controller that draws from the whole shop
// (Torvan_CustomerManager).

#include <vector>

#include "engine/component.h"
#include "grocery/Torvan_Items.h"

class Torvan_ItemsManager : public engine::Component {
 public:
  static inline Torvan_ItemsManager* Instance = nullptr;

  std::vector<engine::Ref<Torvan_Items>> items;

  void Fields(engine::FieldVisitor& v) override { v.Field("items", items); }
  void CheckContent(const std::function<void(const std::string&, const std::string&)>& report) override;
  void Awake() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
};
