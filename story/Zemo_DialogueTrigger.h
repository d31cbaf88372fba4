#pragma once
// Places in the town that start a dialogue when the player comes close; the dialogue's end
// completes the current quest. While the current quest rings, the trigger rings like a phone
// first and the dialogue follows the ring.

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/gameobject.h"

class Zemo_DialogueTrigger : public engine::Component {
 public:
  float activeDistance = 5;
  engine::Ref<engine::GameObject> dialogueTrigger;
  std::vector<std::string> dialogueData;
  bool isInCoroutine = false;

  void Fields(engine::FieldVisitor& v) override {
    v.Field("activeDistance", activeDistance);
    v.Field("dialogueTrigger", dialogueTrigger);
    v.Field("dialogueData", dialogueData);
  }
  void CheckContent(const std::function<void(const std::string&, const std::string&)>& report) override;
  void Update() override;
  void PlayTriggerDialogue();
  engine::Routine Ringing();

 private:
  // The trigger's dialogue; its end completes the current quest.
  void StartOwnDialogue();
};

class Zemo_DialogueTriggerManager : public engine::Component {
 public:
  static inline Zemo_DialogueTriggerManager* Instance = nullptr;
  std::vector<engine::Ref<Zemo_DialogueTrigger>> dialoguesTrigger;
  int currentIndex = 0;

  void Fields(engine::FieldVisitor& v) override {
    v.Field("dialoguesTrigger", dialoguesTrigger);
    v.Field("currentIndex", currentIndex);
  }
  void CheckContent(const std::function<void(const std::string&, const std::string&)>& report) override;
  void Awake() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
  void Start() override;

  void SaveState();
  void LoadState();
  void NextDialogueTrigger();
  // Makes trigger `index` the active one: it shows, and the choice is saved.
  void Activate(int index);
  void UpdateTriggerDialogues() { LoadState(); }
  Zemo_DialogueTrigger* TriggerAt(int index) const;
};
