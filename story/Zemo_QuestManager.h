#pragma once
// Quest progression: owns the player's place in the story (the saved quest index), starts the
// current quest, advances to the next one, fires the story's events tied to quest indices, and
// declares the end of the story.

#include <string>
#include <vector>

#include "core/PlayerMovement.h"
#include "engine/component.h"
#include "engine/widgets.h"
#include "story/Zemo_QuestData.h"

class Zemo_QuestPanel;
class Zemo_QuestPoint;

class Zemo_QuestManager : public engine::Component {
 public:
  static inline Zemo_QuestManager* Instance = nullptr;

  int currentQuestIndex = 0;  // the configured value is where a new game starts
  engine::Ref<PlayerMovement> player;
  Zemo_QuestData* currentQuest = nullptr;
  engine::Ref<engine::RtlText> questShowerText;
  engine::Ref<engine::RtlText> End_questText;
  engine::Ref<Zemo_QuestPanel> questPanel;
  engine::Ref<Zemo_QuestPoint> questPoint;
  std::vector<Zemo_QuestData*> allQuests;
  bool isGameEnded = false;
  bool isEpisodeOne_DONE = false;
  Zemo_QuestData* previousQuest = nullptr;

  void Fields(engine::FieldVisitor& v) override;
  void CheckContent(const std::function<void(const std::string&, const std::string&)>& report) override;
  void Awake() override;
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
  void Start() override;

  void StartQuest();
  void NextQuest();
  void EndQuest();
  void GameIsEnded();
  engine::Routine LoadMenu();
  engine::Routine ActiveLeftOrRight();
  void ShowActiveDialogueTrigger();
  void SaveQuestIndex();
  void LoadQuestIndex();
  void isGameEndedSave();
  void isGameEndedLoad();
  // Makes `player` the town's active movement, at the place of the one active until now.
  void UseNormalPlayer();

 private:
  void ShowQuestTitle();
  void ActivateTrigger(int index);
  void PlaceAt(engine::Vec3 playerPos, engine::Vec3 cameraPos, bool placePlayer);
  Zemo_QuestData* QuestAt(int index) const;
};
