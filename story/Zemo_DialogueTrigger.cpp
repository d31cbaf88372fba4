/*
 * Starts a dialogue when the player comes near a place in the street, and moves the story on once
 * it has been read. A Zemo_DialogueTrigger measures the distance in Update and starts its dialogue
 * at once or, for a ringing quest, after the phone has rung. The completion callback reaches
 * NextDialogueTrigger on the trigger manager, which asks QuestProgress for the next quest. The
 * manager keeps the index of the current trigger and saves it whenever Activate changes it.
 */
#include "story/Zemo_DialogueTrigger.h"

#include <algorithm>
#include <cstdint>

#include "core/PlayerMovement.h"
#include "core/SavedState.h"
#include "core/StoryIndex.h"
#include "core/TownListener.h"
#include "engine/world.h"
#include "story/QuestProgress.h"
#include "story/StoryDatabase.h"
#include "story/Zemo_CharacterManager.h"
#include "story/Zemo_DialogueManager.h"

namespace {
constexpr int kHighestStoryTrigger = StoryIndex::HighestStoryTrigger();

void StopPlayer() {
  if (TownListener* town = TownListener::Current()) town->StopWalking();
}
}  // namespace

void Zemo_DialogueTrigger::CheckContent(const std::function<void(const std::string&, const std::string&)>& report) {
  auto& db = StoryDatabase::Get(world());
  const size_t before = db.Errors().size();
  for (size_t i = 0; i < dialogueData.size(); ++i)
    if (!db.Dialogue(world(), dialogueData[i]))
      report("/dialogueData/" + std::to_string(i), "no dialogue \"" + dialogueData[i] + "\"");
  // Problems of the dialogues first read here (their lines, voices and portraits).
  for (size_t i = before; i < db.Errors().size(); ++i) report("", db.Errors()[i].Text());
}

void Zemo_DialogueTrigger::Update() {
  PlayerMovement* pm = TownListener::ActivePlayer();
  if (!pm) return;
  float d = engine::Vec3::Distance(transform().position(), pm->transform().position());
  // Called again in each frame the player stays in range, so PlayTriggerDialogue has to withstand
  // repeats. It does so through isInCoroutine, the dialogue manager's isDialogueActive and hiding
  // the trigger object.
  if (d < activeDistance) PlayTriggerDialogue();
}

void Zemo_DialogueTrigger::PlayTriggerDialogue() {
  auto* qm = QuestProgress::Current();
  auto* dm = Zemo_DialogueManager::Instance;
  // Checked before anything is hidden; otherwise the trigger could vanish with no dialogue to
  // follow, or with no manager to move the story on after it.
  if (!qm || !dm || !Zemo_DialogueTriggerManager::Instance) return;
  if (qm->currentQuest && qm->currentQuest->isRinging) {
    dm->SetUI(false);
    // The trigger's own routine: nothing hides the trigger during the ring, and the trigger
    // hides itself only as the ring's last step, when the call's dialogue starts.
    if (!isInCoroutine) StartRoutine(Ringing());
    return;
  }
  // The trigger stays in place while another dialogue runs, so it tries again in later frames and
  // starts once that one is over, if the player is still near.
  if (dm->isDialogueActive) return;
  if (auto* o = dialogueTrigger.get()) o->SetActive(false);
  StopPlayer();
  // A suitcase quest keeps the carrier its start made the player.
  qm->UseQuestPlayer();
  StartOwnDialogue();
  // Sets off the previous quest's characters: the character manager's Update walks them away only
  // when the quest's own flag and this one agree.
  if (auto* cm = Zemo_CharacterManager::Instance)
    if (qm->previousQuest) {
      if (qm->previousQuest->isLeavingLeft)
        cm->isLeft = true;
      else if (qm->previousQuest->isLeavingRight)
        cm->isRight = true;
    }
}

engine::Routine Zemo_DialogueTrigger::Ringing() {
  // Set before the first wait, so the next frame's Update finds it and does not start a second
  // ring.
  isInCoroutine = true;
  StopPlayer();
  co_await Zemo_DialogueManager::RingPhone();
  if (auto* o = dialogueTrigger.get()) o->SetActive(false);
  StartOwnDialogue();
}

void Zemo_DialogueTrigger::StartOwnDialogue() {
  if (auto* dm = Zemo_DialogueManager::Instance)
    dm->StartDialogue(StoryDatabase::Get(world()).Dialogues(world(), dialogueData), [] {
      if (auto* m = Zemo_DialogueTriggerManager::Instance) m->NextDialogueTrigger();
    });
}

void Zemo_DialogueTriggerManager::CheckContent(
    const std::function<void(const std::string&, const std::string&)>& report) {
  // The highest trigger is an index, so the list must be longer than that number: if it were 5,
  // five entries (0 to 4) would be reported and six would pass.
  if (static_cast<int>(dialoguesTrigger.size()) <= kHighestStoryTrigger)
    report("/dialoguesTrigger", "the story activates triggers up to number " + std::to_string(kHighestStoryTrigger) +
                                    "; only " + std::to_string(dialoguesTrigger.size()) + " are listed");
  for (size_t i = 0; i < dialoguesTrigger.size(); ++i)
    if (!dialoguesTrigger[i]) report("/dialoguesTrigger/" + std::to_string(i), "no trigger");
}

Zemo_DialogueTrigger* Zemo_DialogueTriggerManager::TriggerAt(int index) const {
  if (index < 0 || index >= static_cast<int>(dialoguesTrigger.size())) return nullptr;
  return dialoguesTrigger[static_cast<size_t>(index)].get();
}

void Zemo_DialogueTriggerManager::Start() {
  // All are hidden first, whatever the scene had switched on. The saved index is then loaded
  // before QuestProgress is asked to show the active trigger.
  for (auto& t : dialoguesTrigger)
    if (auto* trigger = t.get()) trigger->gameObject()->SetActive(false);
  LoadState();
  if (auto* qm = QuestProgress::Current()) qm->ShowActiveDialogueTrigger();
}

void Zemo_DialogueTriggerManager::SaveState() {
  world().store.SetInt(SavedState::kCurrentIndex, currentIndex);
  world().store.Save();
}

void Zemo_DialogueTriggerManager::LoadState() {
  // A saved index past the list (a hand-edited save) is refused where it is read.
  const int last = static_cast<int>(std::min<size_t>(dialoguesTrigger.size(), INT32_MAX));
  currentIndex = world().store.GetIntInRange(SavedState::kCurrentIndex, 0, last, currentIndex);
}

// The index is kept and saved even when no trigger stands at it. A trigger shown earlier is not
// hidden here.
void Zemo_DialogueTriggerManager::Activate(int index) {
  currentIndex = index;
  if (auto* t = TriggerAt(index)) t->gameObject()->SetActive(true);
  SaveState();
}

// Runs from the completion callback, after EndDialogue has cleared isDialogueActive, so a dialogue
// begun from here is not taken for a repeat.
void Zemo_DialogueTriggerManager::NextDialogueTrigger() {
  if (static_cast<int>(dialoguesTrigger.size()) >= currentIndex) {
    if (auto* qm = QuestProgress::Current()) qm->NextQuest();
    UpdateTriggerDialogues();
  }
}
