// Reading comforts of the dialogues, played on the real town: lines that read themselves.

#include "town_fixture.h"

#include "story/DialogueAutoAdvance.h"

namespace {

class ComfortsTest : public TownTest {
 protected:
  // A new game, standing at the first line of the opening call.
  void OpenOpeningCall() {
    LoadTown();
    for (int i = 0; i < 600 && !Dialogue()->isDialogueActive; ++i) Step();
    ASSERT_TRUE(Dialogue()->isDialogueActive);
    Step();
  }
  // Escape (the phone's back button) pauses during a dialogue, whose box hides the pause button.
  void Key(const std::string& key) {
    Send({engine::InputEvent::Type::KeyDown, {}, key});
    Send({engine::InputEvent::Type::KeyUp, {}, key});
  }
  void SwitchAutoAdvance() {
    Key("Escape");
    Tap("UI/PausePanel/AutoAdvanceToggle");
    Tap("UI/PausePanel/ResumeButton");
  }
  DialogueAutoAdvance* Auto() { return world->FindFirst<DialogueAutoAdvance>(); }
  bool Speaking() { return Town()->dialogueAudioSource->isPlaying(); }
  const DialogueDetails* Line() { return Dialogue()->shownLine; }
};

}  // namespace

TEST_F(ComfortsTest, LinesWaitForATapOnANewInstall) {
  OpenOpeningCall();
  EXPECT_FALSE(world->Find("UI/PausePanel/AutoAdvanceToggle")->GetComponent<engine::Toggle>()->isOn);
  const auto* first = Line();
  StepSeconds(30);
  EXPECT_EQ(Line(), first);
}

TEST_F(ComfortsTest, ALineMovesOnByItselfAfterItsVoiceAndItsReadingTimeAndNotBefore) {
  OpenOpeningCall();
  SwitchAutoAdvance();
  EXPECT_EQ(world->store.GetInt(SavedState::kAutoAdvance), 1);
  // Three lines in a row: each waits out its voice, then its reading time, then moves on.
  for (int n = 0; n < 3; ++n) {
    const auto* line = Line();
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(Speaking()) << "line " << n << " is voiced";
    while (Speaking()) {
      Step();
      ASSERT_EQ(Line(), line) << "line " << n << " moved on while its voice played";
    }
    const double reading = Auto()->ReadingSeconds(line->dialogueText);
    StepSeconds(reading - 0.1);
    EXPECT_EQ(Line(), line) << "line " << n << " moved on before its reading time";
    StepSeconds(0.2);
    EXPECT_NE(Line(), line) << "line " << n << " did not move on after its reading time";
  }
}

TEST_F(ComfortsTest, ATapStillMovesOnAtOnceAndAPauseHoldsTheLine) {
  OpenOpeningCall();
  SwitchAutoAdvance();
  const auto* line = Line();
  Tap(engine::Vec2{960, 300});
  EXPECT_NE(Line(), line) << "the tap moved on, voice or not";
  line = Line();
  Key("Escape");
  StepSeconds(60);
  EXPECT_EQ(Line(), line) << "a paused game does not read on";
}

TEST_F(ComfortsTest, TheSettingSurvivesARestart) {
  OpenOpeningCall();
  SwitchAutoAdvance();
  Restart();
  LoadTown();
  EXPECT_TRUE(world->Find("UI/PausePanel/AutoAdvanceToggle")->GetComponent<engine::Toggle>()->isOn);
  EXPECT_TRUE(Auto()->on());
}
