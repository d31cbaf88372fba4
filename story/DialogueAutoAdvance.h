#pragma once
// Lines that read themselves: with the setting on (the pause panel's switch, kept in the saved
// store, off on a new install), a dialogue line moves on by itself once its voice has ended and a
// reading time has passed that grows with the line's length. A tap still moves on at once, and a
// paused game (time scale 0) waits.

#include "engine/component.h"
#include "engine/widgets.h"
#include "story/DialogueDetails.h"

class DialogueAutoAdvance : public engine::Component {
 public:
  engine::Ref<engine::Toggle> toggle;  // the pause panel's switch
  float baseSeconds = 1.5f;            // reading time of every line
  float secondsPerLetter = 0.06f;      // and for each of its letters

  void Fields(engine::FieldVisitor& v) override {
    v.Field("toggle", toggle);
    v.Field("baseSeconds", baseSeconds);
    v.Field("secondsPerLetter", secondsPerLetter);
  }
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  bool on() const;
  // The reading time of a line of text, counted in letters (code points), not bytes.
  double ReadingSeconds(const std::string& text) const;

 private:
  const DialogueDetails* line_ = nullptr;  // the line being waited on
  double waited_ = 0;                      // game seconds since its voice ended
  uint64_t listener_ = 0;
};
