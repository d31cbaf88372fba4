#include "story/DialogueHurry.h"

#include <cctype>

#include "engine/world.h"
#include "story/TopEdgePull.h"
#include "story/Zemo_DialogueManager.h"

std::string DialogueHurry::DialogueOf(const DialogueDetails& line) {
  std::string name = line.dialogueClip.name;
  const std::string prefix = "voice/";
  if (name.compare(0, prefix.size(), prefix) == 0) name.erase(0, prefix.size());
  size_t end = name.size();
  while (end > 0 && std::isdigit(static_cast<unsigned char>(name[end - 1]))) --end;
  if (end > 0 && end < name.size() && name[end - 1] == '_') name.erase(end - 1);
  return name;
}

void DialogueHurry::Update() {
  auto* dm = Zemo_DialogueManager::Instance;
  if (!dm) return;
  auto& store = world().store;
  if (dm->linesShown != seen_) {
    seen_ = dm->linesShown;
    sinceStep_ = 0;
    if (const DialogueDetails* line = dm->shownLine) {
      const std::string dialogue = DialogueOf(*line);
      wasRead_ = store.IsLineRead(dialogue, line->dialogueText);
      store.MarkLineRead(dialogue, line->dialogueText);
    }
  }
  auto& in = world().input;
  // A press along the top edge may be the start of a pull to the history: it does not hurry.
  const bool held = (in.pointerHeld() && !TopEdgePull::Of(world()).pending()) || in.keyHeld("Space");
  if (!held || !dm->isDialogueActive) {
    heldFor_ = sinceStep_ = 0;
    return;
  }
  // A paused game (the pause panel, the history) does not hurry.
  if (world().time.timeScale <= 0) return;
  const double dt = world().time.deltaTime;
  heldFor_ += dt;
  if (heldFor_ < holdSeconds || !wasRead_ || dm->dialogueDetailsQueue.empty()) return;
  sinceStep_ += dt;
  if (sinceStep_ < stepSeconds) return;
  sinceStep_ = 0;
  dm->DisplayNextDialogue();
}
