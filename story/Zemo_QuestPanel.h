#pragma once
// The quest window: offers the current quest for its price; its accept button pays from the
// wallet and starts what follows the purchase, or plays the not-enough-coins dialogue.

#include "engine/component.h"
#include "engine/gameobject.h"
#include "engine/widgets.h"
#include "story/Zemo_QuestData.h"

class Zemo_QuestPanel : public engine::Component {
 public:
  engine::Ref<engine::Text> coinTextQuest;
  engine::Ref<engine::Image> questImage;
  Zemo_QuestData* currentQuest = nullptr;

  void Fields(engine::FieldVisitor& v) override {
    v.Field("coinTextQuest", coinTextQuest);
    v.Field("questImage", questImage);
    v.Method("AcceptQuest", [this] { AcceptQuest(); });
    v.Method("HideQuestWindow", [this] { HideQuestWindow(); });
  }
  void ShowQuestWindow(Zemo_QuestData* _quest);
  void HideQuestWindow() { gameObject()->SetActive(false); }
  void AcceptQuest();

 private:
  void Show();
};
