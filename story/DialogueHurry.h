#pragma once
// Hurrying through lines read before: every line shown is remembered in the saved store's table
// of read lines (by its dialogue and its own text, so a line added to a dialogue or changed is
// unread). Holding the screen, or Space on the desktop, moves on quickly through lines that had
// been read before they were shown, and stops at the first line that had not (which the player
// then reads and taps on as ever) and at the last line of a dialogue, which only a tap closes.

#include <string>

#include "engine/component.h"
#include "story/DialogueDetails.h"

class DialogueHurry : public engine::Component {
 public:
  float holdSeconds = 0.4f;  // a press held this long starts hurrying
  float stepSeconds = 0.12f; // one read line each step while held

  void Fields(engine::FieldVisitor& v) override {
    v.Field("holdSeconds", holdSeconds);
    v.Field("stepSeconds", stepSeconds);
  }
  void Update() override;

  // The dialogue a line belongs to, from its voice's name ("voice/<dialogue>_<line>").
  static std::string DialogueOf(const DialogueDetails& line);
  // Whether the line now shown had been read before it was shown this time.
  bool shownWasRead() const { return wasRead_; }

 private:
  int seen_ = 0;  // the dialogue manager's count of lines shown, as last looked at
  bool wasRead_ = false;
  double heldFor_ = 0, sinceStep_ = 0;
};
