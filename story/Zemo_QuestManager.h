#pragma once
// Quest progression: owns the player's place in the story (the saved quest index), starts the
// current quest, advances to the next one, fires the story's events tied to quest indices (the
// tables of core/StoryIndex.h), and declares the end of the story.

#include <string>
#include <vector>

#include "core/PlayerMovement.h"
#include "core/StoryIndex.h"
#include "engine/component.h"
#include "engine/widgets.h"
#include "story/QuestProgress.h"
#include "story/Zemo_QuestData.h"

class Zemo_QuestPanel;
class Zemo_QuestPoint;

class Zemo_QuestManager : public engine::Component, public QuestProgress {
 public:
  static inline Zemo_QuestManager* Instance = nullptr;

  // The quest index, the current and previous quests, the list, the end flag, the quest point
  // and panel: QuestProgress's.
  engine::Ref<PlayerMovement> player;
  engine::Ref<engine::RtlText> questShowerText;
  engine::Ref<engine::RtlText> End_questText;
  int QuestCount() const;
  bool isEpisodeOne_DONE = false;

  void Fields(engine::FieldVisitor& v) override;
  void CheckContent(const std::function<void(const std::string&, const std::string&)>& report) override;
  void Awake() override;
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
    UnregisterProgress();
  }
  void Start() override;

  void StartQuest() override;
  void NextQuest() override;
  void EndQuest();
  void GameIsEnded();
  engine::Routine LoadMenu();
  engine::Routine ActiveLeftOrRight();
  void ShowActiveDialogueTrigger() override;
  void SaveQuestIndex();
  void LoadQuestIndex();
  void isGameEndedSave();
  void isGameEndedLoad();
  // Makes `player` the town's active movement, at the place of the one active until now.
  void UseNormalPlayer();
  void UseQuestPlayer() override;
  void RecallPreviousQuest() override;
  // The town as it shows after the story: the end title instead of the quest's, no quest point,
  // no arrows; the last quest stays the current one.
  void ShowEndState();
  // The game is over: the end is recorded, the end title shows, then the end splash and the way
  // back to the menu.
  void EnterGameOver();
  void ShowQuestPoint(bool shown) override;

  // What follows the purchase of a quest (or the dialogue of a dialogue-only quest with the black
  // page): nothing; the black page (a fade, then the after-buy dialogue, which completes the
  // quest); the cafe (a fade, then the cafe's view and its after-buy dialogue); the after-buy
  // call (its dialogue; a trigger completes the quest); or the after-buy dialogue, which
  // completes the quest and enters the game over after the last one.
  enum class AfterPurchase { kNothing, kBlackPage, kCafe, kCall, kDialogue };
  static AfterPurchase AfterPurchaseOf(const Zemo_QuestData& quest);
  // Starts what follows the purchase of the current quest: the town's purchase fade for the
  // black page and the cafe, else the after-buy dialogue.
  void FollowPurchase() override;
  // The second half of the black page and the cafe, once the purchase fade is black. It is
  // awaited by the town controller's fade, so that its wait belongs to the never-hidden town
  // controller (docs/architecture.md, Routines).
  engine::Routine AfterPurchaseFade();

 private:
  void ShowQuestTitle();
  void ShowEndTitle();
  // The end splash shows and the menu follows after a while.
  void LeaveForMenu();
  // The last quest of the list is done: the index past it is saved and the town leaves for the
  // menu.
  void CloseStory();
  // The first episode is recorded as completed (at once, with what else the store holds).
  void MarkEpisodeOneDone();
  void Happen(const StoryIndex::QuestEvent& e);
  void PlaceAt(engine::Vec3 playerPos, engine::Vec3 cameraPos, bool placePlayer);
};
