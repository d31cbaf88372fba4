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
  bool Speaking() { return Dialogue()->dialogueAudioSource->isPlaying(); }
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
  // Plays script steps (docs/script-format.md) from now on, their times counted from now.
  void Play(const std::string& script) {
    std::string error;
    auto steps = engine::ParseScript(script, "pull.script", error);
    ASSERT_TRUE(steps) << error;
    engine::ScriptPlayer player(*steps);
    double t = 0;
    for (uint64_t frame = 1; !player.Finished(); ++frame, t += kFrame) {
      std::vector<engine::InputEvent> events;
      player.EventsFor(*world, t, frame, events);
      world->Frame(kFrame, events);
    }
  }
  // A finger laid on the screen at `from` and slid straight down to `to` over a third of a second.
  void SlideDown(engine::Vec2 from, float to) {
    std::string script = "at 0 fingerdown 1 " + Point(from) + "\n";
    for (int i = 1; i <= 4; ++i)
      script += "at " + std::to_string(i / 12.0) + " fingermove 1 " +
                Point({from.x, from.y + (to - from.y) * static_cast<float>(i) / 4}) + "\n";
    Play(script);
  }
  void LiftFinger(engine::Vec2 at) { Play("at 0 fingerup 1 " + Point(at)); }
  static std::string Point(engine::Vec2 p) { return std::to_string(p.x) + " " + std::to_string(p.y); }
  const std::vector<DialogueDetails>& OpeningLines() {
    return StoryDatabase::Get(*world).Dialogue(*world, "first_dialogue")->dialogueDetails;
  }
  // Plays the opening call again on a game that has read all of it.
  void OpenReadOpeningCall() {
    OpenOpeningCall();
    ReadOn(7);
    Restart();
    world->store.SetInt(SavedState::kFirstDialogue, 0);
    OpenOpeningCall();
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

// A press along the screen's top edge waits for its release to read on; pulled down far enough it
// opens the history over the line it began on. Presses below the edge read on at once as ever.
TEST_F(ComfortsTest, APressAlongTheTopEdgeReadsOnAtItsReleaseUnlessItIsPulledDownToTheHistory) {
  struct Case {
    const char* what;
    float fromY, toY;
    float safeTop = 0, minTouchSize = 0;  // as a front end sets them; 0: headless
    enum { AtPress, AtRelease, Opens } result;
  };
  // Headless the screen's density is unknown and a pull is 150 reference pixels; a 9 mm control
  // of 90 pixels makes it 100 (10 mm).
  const Case cases[] = {
      {"a tap in the band", 60, 60, 0, 0, Case::AtRelease},
      {"a slide too short", 60, 200, 0, 0, Case::AtRelease},
      {"a pull", 60, 260, 0, 0, Case::Opens},
      {"a pull from the band's lowest row", 125, 400, 0, 0, Case::Opens},
      {"a slide from just below the band", 135, 600, 0, 0, Case::AtPress},
      {"a slide from the dialogue's usual place", 300, 800, 0, 0, Case::AtPress},
      {"a pull from above the reference area on a taller screen", -30, 75, -50, 90, Case::Opens},
      {"a slide at 9 mm on a dense screen", 60, 150, -50, 90, Case::AtRelease},
      {"a slide from under the cutout", -70, 300, -50, 90, Case::AtPress},
  };
  OpenOpeningCall();
  const auto& lines = OpeningLines();
  size_t at = 0;  // the line showing
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world->safeTop = c.safeTop;
    world->minTouchSize = c.minTouchSize;
    ASSERT_EQ(ShownLine(), lines[at].dialogueText);
    SlideDown({960, c.fromY}, c.toY);
    EXPECT_EQ(ShownLine(), lines[c.result == Case::AtPress ? at + 1 : at].dialogueText) << "while the finger is down";
    EXPECT_EQ(Shown("UI/HistoryPanel"), c.result == Case::Opens);
    LiftFinger({960, c.toY});
    Step();
    if (c.result != Case::Opens) ++at;
    EXPECT_EQ(ShownLine(), lines[at].dialogueText) << "one line on at most, once the finger is up";
    EXPECT_TRUE(Dialogue()->isDialogueActive);
    if (c.result == Case::Opens) {
      EXPECT_TRUE(Shown("UI/HistoryPanel")) << "lifting the finger leaves the history open";
      Key("Back");
      EXPECT_FALSE(Shown("UI/HistoryPanel"));
      EXPECT_EQ(world->time.timeScale, 1);
    }
    Step();
  }
}

// The pull does what Page Up does, with a finger or the mouse: the history over the same line,
// its voice left as it was, and closing goes back to that line, from which a tap reads on.
TEST_F(ComfortsTest, APullDownFromTheTopEdgeOpensTheHistoryAsPageUpDoesWithAFingerOrTheMouse) {
  using T = engine::InputEvent::Type;
  enum class Way { PageUp, Finger, Mouse };
  OpenOpeningCall();
  ReadOn(1);
  auto* voice = Dialogue()->dialogueAudioSource.get();
  for (Way way : {Way::PageUp, Way::Finger, Way::Mouse}) {
    SCOPED_TRACE(way == Way::PageUp ? "page up" : way == Way::Finger ? "finger" : "mouse");
    const auto* line = Line();
    const std::string text = ShownLine();
    const auto* clip = voice->clip.get();
    ASSERT_TRUE(voice->isPlaying());
    const float voiceAt = voice->time();
    if (way == Way::PageUp) {
      Key("PageUp");
    } else if (way == Way::Finger) {
      SlideDown({700, 30}, 400);
    } else {
      Send({T::PointerDown, {700, 30}, {}});
      for (float y : {120.f, 260.f, 400.f}) Send({T::PointerMove, {700, y}, {}});
    }
    ASSERT_TRUE(Shown("UI/HistoryPanel"));
    EXPECT_EQ(world->time.timeScale, 0);
    EXPECT_EQ(RowText(0, "Text"), OpeningLines()[0].dialogueText);
    EXPECT_EQ(voice->clip.get(), clip) << "the line's own voice";
    EXPECT_GE(voice->time(), voiceAt) << "not started again";
    if (way == Way::Finger) LiftFinger({700, 400});
    if (way == Way::Mouse) Send({T::PointerUp, {700, 400}, {}});
    StepSeconds(1);
    EXPECT_EQ(Line(), line) << "the history holds the line";
    Key("Back");
    EXPECT_FALSE(Shown("UI/HistoryPanel"));
    EXPECT_EQ(world->time.timeScale, 1);
    EXPECT_EQ(Line(), line) << "back at the line showing before the pull";
    EXPECT_EQ(ShownLine(), text);
    EXPECT_EQ(voice->clip.get(), clip);
    Tap(engine::Vec2{960, 300});
    EXPECT_NE(Line(), line) << "and a tap reads on from there";
    Step();
  }
}

// A finger resting on the top edge holds the line: neither reading on by itself nor hurrying
// through lines read before moves it under a pull that may be on its way. Let go, it reads on once.
TEST_F(ComfortsTest, AFingerHeldOnTheTopEdgeNeitherHurriesNorLetsTheLineReadOnByItself) {
  OpenReadOpeningCall();
  SwitchAutoAdvance();
  const auto& lines = OpeningLines();
  ASSERT_EQ(ShownLine(), lines[0].dialogueText);
  Play("at 0 fingerdown 1 960 50\nat 20 fingermove 1 960 90");
  EXPECT_EQ(ShownLine(), lines[0].dialogueText) << "held 20 s on lines read before, with lines reading themselves";
  LiftFinger({960, 90});
  Step();
  EXPECT_EQ(ShownLine(), lines[1].dialogueText);
}

// Outside a dialogue the pull opens the history as Page Up does, and a tap there is a tap as ever.
TEST_F(ComfortsTest, OutsideADialogueThePullOpensTheHistoryAndATapAlongTheEdgeDoesNot) {
  OpenOpeningCall();
  TapThroughDialogue();
  ASSERT_FALSE(Dialogue()->isDialogueActive);
  StepSeconds(1);
  Play("at 0 fingerdown 1 1500 40\nat 0.05 fingerup 1 1500 40");
  Step();
  EXPECT_FALSE(Shown("UI/HistoryPanel"));
  SlideDown({1500, 40}, 500);
  EXPECT_TRUE(Shown("UI/HistoryPanel"));
  EXPECT_EQ(RowText(5, "Text"), OpeningLines().back().dialogueText) << "the newest line at the bottom";
  LiftFinger({1500, 500});
  Key("Back");
  EXPECT_FALSE(Shown("UI/HistoryPanel"));
  EXPECT_EQ(world->time.timeScale, 1);
  EXPECT_FALSE(Dialogue()->isDialogueActive);
}
