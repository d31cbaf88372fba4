#pragma once
// The story's progress as its parts see it: the quest list, the current quest and its index, the
// one before, whether the story is over, the quest point and panel, and the operations that move
// the story on. The quest manager (story/Zemo_QuestManager.h) is it and registers itself; the
// dialogues, the triggers, the characters and the quest point, panel and pointer include this
// header rather than the manager's, which drives them all.

#include <vector>

#include "engine/handle.h"
#include "story/Zemo_QuestData.h"

class Zemo_QuestPanel;
class Zemo_QuestPoint;

class QuestProgress {
 public:
  // The story's progress where there is one (the town), or null.
  static QuestProgress* Current() { return current_; }

  int currentQuestIndex = 0;  // the configured value is where a new game starts
  Zemo_QuestData* currentQuest = nullptr;
  Zemo_QuestData* previousQuest = nullptr;
  std::vector<Zemo_QuestData*> allQuests;
  bool isGameEnded = false;
  engine::Ref<Zemo_QuestPanel> questPanel;
  engine::Ref<Zemo_QuestPoint> questPoint;

  // The quest at that index of the story, or null past either end.
  Zemo_QuestData* QuestAt(int index) const {
    if (index < 0 || index >= static_cast<int>(allQuests.size())) return nullptr;
    return allQuests[static_cast<size_t>(index)];
  }
  // The quest at the current index (null once the story is over); `currentQuest` may differ
  // from it after the end, when it keeps the last one played.
  Zemo_QuestData* IndexedQuest() const { return QuestAt(currentQuestIndex); }

  virtual void StartQuest() = 0;
  virtual void NextQuest() = 0;
  // The quest point (the tappable place where the current quest is taken up) shows or goes.
  virtual void ShowQuestPoint(bool shown) = 0;
  // The body the current quest is played with: the suitcase carrier for a suitcase quest, else
  // the ordinary player.
  virtual void UseQuestPlayer() = 0;
  // The quest before the current index becomes `previousQuest` (when there is one).
  virtual void RecallPreviousQuest() = 0;
  virtual void ShowActiveDialogueTrigger() = 0;
  // Starts what follows the purchase of the current quest (Zemo_QuestManager::AfterPurchaseOf).
  virtual void FollowPurchase() = 0;

 protected:
  QuestProgress() = default;
  ~QuestProgress() = default;
  void RegisterProgress() { current_ = this; }
  void UnregisterProgress() {
    if (current_ == this) current_ = nullptr;
  }

 private:
  static inline QuestProgress* current_ = nullptr;
};
