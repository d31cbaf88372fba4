// Reading comforts of the dialogues, played on the real town: lines that read themselves, the
// history of the lines said so far, hurrying through lines read before, and the text size.

#include "town_fixture.h"

#include "engine/scene_loader.h"
#include "story/DialogueAutoAdvance.h"
#include "story/DialogueHistory.h"
#include "story/DialogueHurry.h"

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
  // Reads on `taps` lines of the opening call, returning every line shown, the first included.
  std::vector<std::string> ReadOn(int taps) {
    std::vector<std::string> shown{ShownLine()};
    for (int i = 0; i < taps; ++i) {
      Tap(engine::Vec2{960, 300});
      Step();
      shown.push_back(ShownLine());
    }
    return shown;
  }
  std::string RowText(int row, const char* part) {
    auto* o = world->Find("UI/HistoryPanel/Row" + std::to_string(row) + "/" + part);
    return o->GetComponent<engine::RtlText>()->text;
  }
  bool RowShown(int row) { return world->Find("UI/HistoryPanel/Row" + std::to_string(row))->activeSelf(); }
  bool Shown(const std::string& path) { return world->Find(path)->activeInHierarchy(); }
  engine::AudioSource* HistoryVoice() {
    return world->Find("Audio/Effects/HistoryVoice")->GetComponent<engine::AudioSource>();
  }
};

// The speakers of the opening call, as the history names them.
const char* const kOpeningSpeakers[] = {"کاول", "عاطفه", "کاول", "عاطفه", "کاول", "عاطفه", "کاول", "عاطفه"};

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

TEST_F(ComfortsTest, PageUpListsTheLinesReadInOrderWithTheirSpeakersAndClosingReturnsToTheSameLine) {
  OpenOpeningCall();
  const auto read = ReadOn(3);
  const auto* line = Line();
  Key("PageUp");
  ASSERT_TRUE(Shown("UI/HistoryPanel"));
  EXPECT_EQ(world->time.timeScale, 0);
  for (int row = 0; row < 6; ++row) {
    ASSERT_EQ(RowShown(row), row < 4) << "row " << row;
    if (row >= 4) continue;
    EXPECT_EQ(RowText(row, "Text"), read[static_cast<size_t>(row)]) << "row " << row;
    EXPECT_EQ(RowText(row, "Speaker"), kOpeningSpeakers[row]) << "row " << row;
  }
  // Taps on the list do not read the dialogue on under it.
  Tap("UI/HistoryPanel/Row0");
  Tap(engine::Vec2{960, 300});
  StepSeconds(5);
  EXPECT_EQ(Line(), line);
  Tap("UI/HistoryPanel/CloseButton");
  EXPECT_FALSE(Shown("UI/HistoryPanel"));
  EXPECT_EQ(world->time.timeScale, 1);
  EXPECT_TRUE(Dialogue()->isDialogueActive);
  EXPECT_EQ(Line(), line) << "back at the same line";
  EXPECT_EQ(ShownLine(), read.back());
  Tap(engine::Vec2{960, 300});
  EXPECT_NE(Line(), line) << "and the dialogue reads on from there";
}

TEST_F(ComfortsTest, TappingALineOfTheHistoryPlaysItsVoiceAgain) {
  OpenOpeningCall();
  ReadOn(3);
  Key("PageUp");
  struct Case {
    int row;
    const char* clip;
  };
  for (const Case c : {Case{1, "voice/first_dialogue_1"}, Case{3, "voice/first_dialogue_3"},
                       Case{0, "voice/first_dialogue_0"}}) {
    Tap("UI/HistoryPanel/Row" + std::to_string(c.row));
    ASSERT_TRUE(HistoryVoice()->isPlaying()) << "row " << c.row;
    std::string problem;
    auto expected = engine::LoadSoundAsset(*world, c.clip, problem);
    ASSERT_TRUE(expected) << problem;
    EXPECT_FLOAT_EQ(HistoryVoice()->clip.get()->length(), expected->length()) << "row " << c.row;
  }
  Tap("UI/HistoryPanel/CloseButton");
  EXPECT_FALSE(HistoryVoice()->isPlaying()) << "closing stops the replay";
}

TEST_F(ComfortsTest, ThePausePanelOpensTheHistoryAndClosingItGoesBackToThePausePanel) {
  OpenOpeningCall();
  ReadOn(1);
  const auto* shown = Line();
  Key("Escape");
  Tap("UI/PausePanel/HistoryButton");
  EXPECT_TRUE(Shown("UI/HistoryPanel"));
  EXPECT_FALSE(Shown("UI/PausePanel"));
  EXPECT_EQ(RowText(1, "Speaker"), kOpeningSpeakers[1]);
  Tap("UI/HistoryPanel/CloseButton");
  EXPECT_TRUE(Shown("UI/PausePanel"));
  EXPECT_EQ(world->time.timeScale, 0) << "still paused";
  Tap("UI/PausePanel/ResumeButton");
  EXPECT_EQ(world->time.timeScale, 1);
  EXPECT_EQ(Line(), shown);
}

TEST_F(ComfortsTest, TheHistoryShowsTheNewestLinesAtTheBottomAndScrollsBackToTheFirst) {
  OpenOpeningCall();
  const auto read = ReadOn(7);  // the whole opening call, eight lines
  Key("PageUp");
  EXPECT_EQ(RowText(5, "Text"), read[7]) << "the newest line at the bottom";
  EXPECT_EQ(RowText(0, "Text"), read[2]);
  Tap("UI/HistoryPanel/OlderButton");
  EXPECT_EQ(RowText(0, "Text"), read[0]) << "scrolled back to the first line";
  EXPECT_EQ(RowText(5, "Text"), read[5]);
  Tap("UI/HistoryPanel/NewerButton");
  EXPECT_EQ(RowText(5, "Text"), read[7]);
}

TEST_F(ComfortsTest, HoldingHurriesThroughLinesReadBeforeAndStopsAtTheFirstUnreadOneOrTheLast) {
  struct Case {
    int readBefore;  // lines of the opening call read (shown) on the first run
    int stopsAt;     // the line a hold stops at when the call plays again
  };
  // The opening call has eight lines; hurrying never closes it.
  for (const Case c : {Case{1, 1}, Case{4, 4}, Case{8, 7}}) {
    SCOPED_TRACE("read before: " + std::to_string(c.readBefore));
    world.reset();
    std::filesystem::remove_all(dataDir);  // a new install
    MakeWorld();
    OpenOpeningCall();
    ReadOn(c.readBefore - 1);
    Restart();  // the read lines are committed with the rest of the save
    world->store.SetInt(SavedState::kFirstDialogue, 0);  // the opening call plays again
    OpenOpeningCall();
    const auto& lines = StoryDatabase::Get(*world).Dialogue(*world, "first_dialogue")->dialogueDetails;
    ASSERT_EQ(ShownLine(), lines[0].dialogueText);
    Send({engine::InputEvent::Type::PointerDown, {960, 300}, {}});
    StepSeconds(3);
    EXPECT_EQ(ShownLine(), lines[static_cast<size_t>(c.stopsAt)].dialogueText);
    EXPECT_TRUE(Dialogue()->isDialogueActive);
    StepSeconds(2);
    EXPECT_EQ(ShownLine(), lines[static_cast<size_t>(c.stopsAt)].dialogueText) << "and stays there while held";
    Send({engine::InputEvent::Type::PointerUp, {960, 300}, {}});
  }
}

TEST_F(ComfortsTest, WithoutAHoldReadLinesWaitForTheirTapAsEver) {
  OpenOpeningCall();
  ReadOn(7);
  Restart();
  world->store.SetInt(SavedState::kFirstDialogue, 0);
  OpenOpeningCall();
  const auto* line = Line();
  StepSeconds(10);
  EXPECT_EQ(Line(), line);
  Tap(engine::Vec2{960, 300});
  EXPECT_NE(Line(), line) << "a tap reads on by exactly one line";
  EXPECT_TRUE(Dialogue()->isDialogueActive);
}

TEST_F(ComfortsTest, LargeTextEnlargesTheDialogueBoxAndThePanelsAndIsKeptAcrossARestart) {
  auto size = [&](const std::string& path) { return world->Find(path)->GetComponent<engine::RtlText>()->fontSize; };
  struct Case {
    const char* path;
    float normal, large;
  };
  const Case cases[] = {
      {"UI/DialogueBox/Text", 52, 52 * 1.2f},
      {"UI/HistoryPanel/Row0/Text", 32, 32 * 1.2f},
      {"UI/QuestPanel/Title", 0, 0},  // its authored size, whatever it is, times 1.2
      {"UI/PausePanel/LargeTextToggleLabel", 42, 42},  // the settings' own labels keep their size
  };
  OpenOpeningCall();
  std::vector<float> authored;
  for (const auto& c : cases) {
    authored.push_back(size(c.path));
    if (c.normal > 0) {
      EXPECT_FLOAT_EQ(size(c.path), c.normal) << c.path << " on a new install";
    }
  }
  Key("Escape");
  Tap("UI/PausePanel/LargeTextToggle");
  EXPECT_EQ(world->store.GetInt(SavedState::kLargeText), 1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    const float expected = c.large > 0 ? c.large : authored[i] * 1.2f;
    EXPECT_FLOAT_EQ(size(c.path), expected) << c.path << " large";
  }
  Restart();
  LoadTown();
  EXPECT_TRUE(world->Find("UI/PausePanel/LargeTextToggle")->GetComponent<engine::Toggle>()->isOn);
  EXPECT_FLOAT_EQ(size("UI/DialogueBox/Text"), 52 * 1.2f) << "large after a restart";
  Key("Escape");
  Tap("UI/PausePanel/LargeTextToggle");
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_FLOAT_EQ(size(cases[i].path), authored[i]) << cases[i].path << " back to normal";
}

TEST_F(ComfortsTest, BackClosesTheHistoryAndTheDialogueRunsOnlyWithoutAPausePanel) {
  OpenOpeningCall();
  const auto* line = Line();
  for (int round = 0; round < 3; ++round) {
    Key("PageUp");
    ASSERT_TRUE(Shown("UI/HistoryPanel"));
    Key("Escape");
    EXPECT_FALSE(Shown("UI/HistoryPanel")) << "round " << round;
    EXPECT_EQ(world->time.timeScale == 0, Shown("UI/PausePanel")) << "round " << round;
    if (Shown("UI/PausePanel")) Tap("UI/PausePanel/ResumeButton");
    EXPECT_EQ(world->time.timeScale, 1);
    EXPECT_EQ(Line(), line) << "round " << round;
  }
}
