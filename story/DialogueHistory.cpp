/*
 * Copies each line the dialogue manager shows into the shared DialogueLog and presents a window of
 * that log in a fixed set of row objects. Open and Scroll choose the window's top, first_, and
 * then Fill writes the rows; LineAt maps a row to a log index for both Fill and Replay, so a tap
 * plays the line the row displays. Update does the recording and the input, and holds the time
 * scale at 0 while the panel is open.
 */
#include "story/DialogueHistory.h"

#include <algorithm>

#include "core/TownListener.h"
#include "engine/log.h"
#include "engine/scene_loader.h"
#include "engine/widgets.h"
#include "engine/world.h"
#include "story/Cast.h"
#include "story/TopEdgePull.h"
#include "story/Zemo_DialogueManager.h"

const char* SpeakerName(Character character) {
  const CastMember* member = Cast::Current().Find(character);
  return member ? member->name.c_str() : "";
}

bool DialogueHistory::isOpen() const { return panel && panel->activeSelf(); }

void DialogueHistory::Update() {
  // The count is compared rather than the line, so a line shown twice running is logged twice.
  // This comes before the isOpen test, so recording goes on whether or not the panel shows.
  if (auto* dm = Zemo_DialogueManager::Instance; dm && dm->linesShown != seen_) {
    seen_ = dm->linesShown;
    if (dm->shownLine) world().Shared<DialogueLog>().lines.push_back(dm->shownLine);
  }
  auto& in = world().input;
  // Asked every frame, so that the pull follows each press along the top edge from its start.
  const bool pulled = TopEdgePull::Of(world()).pulled();
  if (!isOpen()) {
    if (in.keyPressedThisFrame("PageUp") || pulled) Open();
    return;
  }
  // Back (Escape) closes the history. Where the town's pause keeps the key, it closes it, so that
  // one press does not also pause or resume; until then game time stays held.
  if (in.keyPressedThisFrame("Escape") || in.keyPressedThisFrame("Back")) {
    if (!TownListener::Current()) Close();
    return;
  }
  world().time.timeScale = 0;
  if (in.keyPressedThisFrame("PageUp")) Scroll(-1);
  if (in.keyPressedThisFrame("PageDown")) Scroll(1);
  if (!in.pointerPressedThisFrame()) return;
  for (size_t r = 0; r < rows.size(); ++r)
    if (auto* row = rows[r].get(); row && engine::ScreenRect(row).Contains(in.pointerPosition())) Replay(r);
}

void DialogueHistory::Open() {
  if (isOpen()) return;
  // Noted before the pause panel is hidden, since Close could not tell afterwards.
  fromPause_ = pausePanel && pausePanel->activeSelf();
  if (auto* p = pausePanel.get()) p->SetActive(false);
  world().time.timeScale = 0;
  if (auto* p = panel.get()) p->SetActive(true);
  const int n = static_cast<int>(world().Shared<DialogueLog>().lines.size());
  // Puts the newest line in the last row: 20 lines in 6 rows start at 14 and show 14 to 19. With 4
  // lines it starts at 0 and the last two rows stay empty.
  first_ = std::max(0, n - static_cast<int>(rows.size()));
  Fill();
}

void DialogueHistory::Close() {
  if (!isOpen()) return;
  if (auto* p = panel.get()) p->SetActive(false);
  if (auto* v = voice.get()) v->Stop();
  if (fromPause_)
    if (auto* p = pausePanel.get()) p->SetActive(true);
  // Game time runs again unless a pause panel is showing (opened under the history or before it).
  if (!(pausePanel && pausePanel->activeSelf())) world().time.timeScale = 1;
}

void DialogueHistory::Scroll(int lines) {
  const int n = static_cast<int>(world().Shared<DialogueLog>().lines.size());
  first_ = std::clamp(first_ + lines, 0, std::max(0, n - static_cast<int>(rows.size())));
  Fill();
}

int DialogueHistory::LineAt(size_t row) const {
  const auto& log = world().Shared<DialogueLog>().lines;
  const size_t i = static_cast<size_t>(first_) + row;
  return i < log.size() ? static_cast<int>(i) : -1;
}

void DialogueHistory::Fill() {
  const auto& log = world().Shared<DialogueLog>().lines;
  for (size_t r = 0; r < rows.size(); ++r) {
    auto* row = rows[r].get();
    if (!row) continue;
    const int i = LineAt(r);
    row->SetActive(i >= 0);
    if (i < 0) continue;
    const DialogueDetails* line = log[static_cast<size_t>(i)];
    if (auto* s = row->FindChild("Speaker"))
      if (auto* t = s->GetComponent<engine::RtlText>()) t->text = SpeakerName(line->character);
    if (auto* s = row->FindChild("Text"))
      if (auto* t = s->GetComponent<engine::RtlText>()) t->text = line->dialogueText;
  }
}

void DialogueHistory::Replay(size_t row) {
  const int i = LineAt(row);
  auto* v = voice.get();
  // A tap can land on the area of a hidden row, for which LineAt gives -1.
  if (i < 0 || !v) return;
  const DialogueDetails* line = world().Shared<DialogueLog>().lines[static_cast<size_t>(i)];
  std::shared_ptr<const engine::AudioClip> clip = LoadVoice(world(), *line);
  // Checked before Stop, so tapping a line without a voice leaves a replay already running.
  if (!clip) return;
  v->Stop();
  v->SetClip(clip);
  v->Play();
}
