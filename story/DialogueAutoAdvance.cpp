/*
 * Update times the dialogue manager's shown line, counting only frames in which game time runs and
 * no voice plays, and calls DisplayNextDialogue once ReadingSeconds is reached. The setting is
 * read from the store every frame, so the toggle's listener only has to write it there.
 */
#include "story/DialogueAutoAdvance.h"

#include "core/SavedState.h"
#include "engine/world.h"
#include "story/TopEdgePull.h"
#include "story/Zemo_DialogueManager.h"

bool DialogueAutoAdvance::on() const { return SavedState::ReadFlag(world().store, SavedState::kAutoAdvance); }

void DialogueAutoAdvance::Start() {
  if (auto* t = toggle.get()) {
    // Set before the listener is added, so that showing the stored value does not write it back.
    t->SetIsOn(on());
    listener_ = t->onValueChanged.AddListener(
        [this](bool value) { SavedState::WriteFlag(world().store, SavedState::kAutoAdvance, value); });
  }
}

void DialogueAutoAdvance::OnDestroy() {
  if (auto* t = toggle.get(); t && listener_ != 0) t->onValueChanged.RemoveListener(listener_);
}

double DialogueAutoAdvance::ReadingSeconds(const std::string& text) const {
  size_t letters = 0;
  // UTF-8 continuation bytes (10xxxxxx) and spaces are skipped. With the default fields, 20
  // letters give 1.5 + 20 * 0.06 = 2.7 seconds.
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80 && c != ' ') ++letters;
  return baseSeconds + secondsPerLetter * static_cast<double>(letters);
}

void DialogueAutoAdvance::Update() {
  auto* dm = Zemo_DialogueManager::Instance;
  const DialogueDetails* shown = dm && dm->isDialogueActive ? dm->shownLine : nullptr;
  if (shown != line_) {
    line_ = shown;
    waited_ = 0;
  }
  if (!line_ || !on() || world().time.timeScale <= 0) return;
  auto* voice = dm->dialogueAudioSource.get();
  if (voice && voice->isPlaying()) {
    waited_ = 0;
    return;
  }
  waited_ += world().time.deltaTime;
  if (waited_ < ReadingSeconds(line_->dialogueText)) return;
  // A press along the top edge may be pulling the history down over this line: the line waits.
  if (TopEdgePull::Of(world()).pending()) return;
  // Forgetting the line makes the next Update start a full wait, even if the same line is still
  // shown.
  line_ = nullptr;
  dm->DisplayNextDialogue();
}
