#pragma once
// The lines of the dialogues since the game started, to look back at: a panel opened from the
// pause panel, with Page Up, or by pulling down from the screen's top edge (TopEdgePull), newest
// line at the bottom, each with its speaker's Persian name.
// Tapping a line plays its voice again. The panel holds game time while it is open, so the
// dialogue under it neither reads on nor moves, and closing it returns to exactly that line (and
// to the pause panel when it was opened from there).

#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/gameobject.h"
#include "story/DialogueDetails.h"

// The lines shown since the game started, oldest first; kept for the whole run, across scenes.
struct DialogueLog {
  std::vector<const DialogueDetails*> lines;
};

// The speaker's name as the dialogue box and the history show it, from the cast ("" for a speaker
// it lacks).
const char* SpeakerName(Character character);

class DialogueHistory : public engine::Component {
 public:
  engine::Ref<engine::GameObject> panel;       // the history panel
  engine::Ref<engine::GameObject> pausePanel;  // hidden while the history is open over it
  std::vector<engine::Ref<engine::GameObject>> rows;  // top to bottom; children Speaker and Text
  engine::Ref<engine::AudioSource> voice;      // plays a line again

  void Fields(engine::FieldVisitor& v) override {
    v.Field("panel", panel);
    v.Field("pausePanel", pausePanel);
    v.Field("rows", rows);
    v.Field("voice", voice);
    v.Method("OpenHistory", [this] { Open(); });
    v.Method("CloseHistory", [this] { Close(); });
    v.Method("HistoryOlder", [this] { Scroll(-static_cast<int>(rows.size()) + 1); });
    v.Method("HistoryNewer", [this] { Scroll(static_cast<int>(rows.size()) - 1); });
  }
  void Update() override;

  bool isOpen() const;
  void Open();
  void Close();
  // Moves the list by `lines` (negative: towards older lines), within the log.
  void Scroll(int lines);
  // The log's index of the line in row `row`, or -1 when the row is empty.
  int LineAt(size_t row) const;

 private:
  void Fill();
  void Replay(size_t row);
  int seen_ = 0;   // the dialogue manager's count of lines shown that is in the log
  int first_ = 0;  // the log's index of the top row
  bool fromPause_ = false;
};
