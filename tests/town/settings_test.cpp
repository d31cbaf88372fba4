// Volumes, sound switches and the pause panel, on the real scenes.

#include <fstream>

#include "town_fixture.h"

#include "town/Pause_GamePlay.h"
#include "core/Zemo_AudioManager.h"

namespace {
// If GetFloat leaves db untouched, the 1234 comes back and fails the comparisons below. A start
// value of 0 would pass as full volume instead.
float Db(engine::World& w, const char* parameter) {
  float db = 1234;
  w.audio.GetFloat(parameter, db);
  return db;
}
}  // namespace

// Core comes first so that a keeper is already there when the town loads; the town's SwitchKeeper
// is then the second one and must be gone by the last check. Full volume reads as 0 because
// decibels are 20 * log10(volume), and log10(1) is 0.
TEST_F(TownTest, ANewInstallHasFullVolumeAndBothSwitchesOn) {
  ASSERT_TRUE(world->LoadSceneNow("Core").empty());
  SaveAt(1);
  LoadTown();
  EXPECT_FLOAT_EQ(Db(*world, "MusicVolume"), 0);
  EXPECT_FLOAT_EQ(Db(*world, "SFXVolume"), 0);
  auto* keeper = Zemo_AudioManager::instance;
  ASSERT_NE(keeper, nullptr);
  EXPECT_TRUE(keeper->musicOn() && keeper->sfxOn());
  EXPECT_FALSE(Town()->BuyAudioSource->mute);
  EXPECT_FALSE(Dialogue()->MainMusic_Source->mute);
  EXPECT_EQ(world->Find("SwitchKeeper"), nullptr) << "the town's own keeper gave way";
}

// The keeper's address is remembered before the switch is tapped and compared after the town is
// loaded again. The second load builds new effect sources that nobody has tapped off, so their
// mute has to come from a choice that outlived the first town.
TEST_F(TownTest, TheEffectsSwitchMutesEffectsHereAndInScenesLoadedLater) {
  ASSERT_TRUE(world->LoadSceneNow("Core").empty());
  SaveAt(1);
  LoadTown();
  auto* keeper = Zemo_AudioManager::instance;
  Tap("UI/Controls/Top/PauseButton");
  ASSERT_TRUE(world->Find("UI/PausePanel")->activeSelf());
  Tap("UI/PausePanel/SfxToggle");
  EXPECT_FALSE(keeper->sfxOn());
  EXPECT_EQ(world->store.GetInt(SavedState::kSFXEnabled), 0);
  EXPECT_TRUE(Town()->BuyAudioSource->mute);
  EXPECT_FALSE(Dialogue()->MainMusic_Source->mute) << "music has its own switch";
  // Another load of the town: its effect players are muted as they register.
  ASSERT_TRUE(world->LoadSceneNow("GamePlay").empty());
  Step();
  EXPECT_EQ(Zemo_AudioManager::instance, keeper);
  EXPECT_TRUE(Town()->BuyAudioSource->mute);
  EXPECT_TRUE(Dialogue()->ringingAudioSource->mute);
}

TEST_F(TownTest, AVolumeSliderSetsTheMixerInDecibelsAndIsStored) {
  ASSERT_TRUE(world->LoadSceneNow("Core").empty());
  SaveAt(1);
  LoadTown();
  Tap("UI/Controls/Top/PauseButton");
  Step();  // the panel's sliders connect when it first shows
  auto* slider = world->Find("UI/PausePanel/MusicSlider")->GetComponent<engine::Slider>();
  ASSERT_NE(slider, nullptr);
  EXPECT_FLOAT_EQ(slider->value, 1);
  // 20 * log10(0.5) is about -6.0206, so half the slider is some 6 dB down. The store keeps the
  // slider's own 0.5, not the decibels.
  slider->SetValue(0.5f);
  EXPECT_NEAR(Db(*world, "MusicVolume"), -6.0206f, 1e-3);
  EXPECT_FLOAT_EQ(world->store.GetFloat(SavedState::kMusicVolume), 0.5f);
  // log10(0) is minus infinity, and that is the reading expected, not some low finite floor. isinf
  // accepts either sign, so the sign is checked as well.
  slider->SetValue(0);
  EXPECT_TRUE(std::isinf(Db(*world, "MusicVolume")) && Db(*world, "MusicVolume") < 0) << "silence";
}

TEST_F(TownTest, PauseFreezesTheTownAndTheMenuButtonStillGetsThereInTwoSeconds) {
  ASSERT_TRUE(world->LoadSceneNow("Core").empty());
  SaveAt(1);
  LoadTown();
  // The walk button stays held until the sixty paused frames are over. Were it let go first, an
  // unchanged position would prove nothing, since the player would be standing anyway.
  Press("UI/Controls/Bottom/Movement/RightButton");
  Step(10);
  Send({engine::InputEvent::Type::KeyDown, {}, "Escape"});
  Send({engine::InputEvent::Type::KeyUp, {}, "Escape"});
  EXPECT_EQ(world->time.timeScale, 0);
  float x = PlayerX();
  Step(60);
  EXPECT_FLOAT_EQ(PlayerX(), x) << "nothing moves while paused";
  Release("UI/Controls/Bottom/Movement/RightButton");
  Tap("UI/PausePanel/MenuButton");
  EXPECT_EQ(world->time.timeScale, 1);
  // The two waits bracket two seconds: at 1.9 the menu must not be loaded yet, at 2.1 it must be.
  StepSeconds(1.9);
  EXPECT_FALSE(world->IsSceneLoaded("Menu"));
  StepSeconds(0.2);
  EXPECT_TRUE(world->IsSceneLoaded("Menu"));
}

// A data folder the game cannot write to is told once, in the game, and the game plays on.
TEST_F(TownTest, ASaveThatCannotBeWrittenIsToldOnce) {
  std::filesystem::create_directories(dataDir);
  // An ordinary file stands where a folder is needed, so the store's path below leads through a
  // file and cannot be created. This holds even for a user whom folder permissions would not stop.
  const auto blocked = dataDir / "not-a-folder";
  { std::ofstream(blocked) << "x"; }
  // The old world goes before the new one is built. With the assignment alone, make_unique would
  // run first and two worlds would exist together for a moment.
  world.reset();
  world = std::make_unique<engine::World>(registry, KAVEL_ASSETS_OUT);
  world->store.Open(blocked / "kavel.db");
  ASSERT_TRUE(world->LoadSceneNow("Core").empty());
  Step();
  auto* notice = world->Find("SaveWarningCanvas/Notice");
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->activeInHierarchy());
  StepSeconds(8);
  EXPECT_FALSE(notice->activeInHierarchy()) << "the notice goes after a few seconds";
  EXPECT_TRUE(world->IsSceneLoaded("Menu")) << "the game plays on";
  // A fresh change gives Save something to write, so a second failure happens after the notice has
  // gone; the false result proves the failure, and the notice must still stay hidden.
  world->store.SetInt("Coins", 5);
  EXPECT_FALSE(world->store.Save());
  StepSeconds(1);
  EXPECT_FALSE(notice->activeInHierarchy()) << "told once";
}

TEST_F(TownTest, GoingToTheBackgroundPutsThePausePanelUpAndItStaysUpOnReturn) {
  ASSERT_TRUE(world->LoadSceneNow("Core").empty());
  SaveAt(1);
  LoadTown();
  Press("UI/Controls/Bottom/Movement/RightButton");
  Step(10);
  Send({engine::InputEvent::Type::Pause, {}, {}});
  EXPECT_EQ(world->time.timeScale, 0);
  EXPECT_TRUE(world->Find("UI/PausePanel")->activeSelf());
  EXPECT_FALSE(world->input.pointerHeld()) << "the finger on the walk button is let go";
  Send({engine::InputEvent::Type::Resume, {}, {}});
  // The position is taken after Resume, so the sixty frames cover the time when the game is in
  // front again and the open panel alone holds the town still.
  float x = PlayerX();
  Step(60);
  EXPECT_TRUE(world->Find("UI/PausePanel")->activeSelf());
  EXPECT_FLOAT_EQ(PlayerX(), x) << "nothing moves until the player resumes";
  Tap("UI/PausePanel/ResumeButton");
  EXPECT_EQ(world->time.timeScale, 1);
  EXPECT_FALSE(world->Find("UI/PausePanel")->activeSelf());
}

TEST_F(TownTest, BackInTheMenuClosesThePanelOnTopThenAsksBeforeLeaving) {
  ASSERT_TRUE(world->LoadSceneNow("Menu").empty());
  Step();
  auto shown = [&](const char* path) { return world->Find(path)->activeSelf(); };
  auto back = [&] {
    Send({engine::InputEvent::Type::KeyDown, {}, "Back"});
    Send({engine::InputEvent::Type::KeyUp, {}, "Back"});
  };
  // Each panel Back can close, and the menu's own episode picker among them.
  for (const char* open : {"MenuCanvas/SettingsButton", "MenuCanvas/PlayButton"}) {
    SCOPED_TRACE(open);
    Tap(open);
    const char* panel = std::string(open).ends_with("SettingsButton") ? "MenuCanvas/SettingsPanel"
                                                                       : "MenuCanvas/EpisodeSection";
    ASSERT_TRUE(shown(panel));
    back();
    EXPECT_FALSE(shown(panel));
    EXPECT_FALSE(shown("MenuCanvas/LeavePanel")) << "closing a panel does not also ask";
  }
  // With no panel left open, Back toggles the leave question: the first press asks, the second
  // withdraws it, and the third asks again so that the Stay button can be tried.
  back();
  EXPECT_TRUE(shown("MenuCanvas/LeavePanel"));
  back();
  EXPECT_FALSE(shown("MenuCanvas/LeavePanel")) << "Back again keeps playing";
  back();
  Tap("MenuCanvas/LeavePanel/StayButton");
  EXPECT_FALSE(shown("MenuCanvas/LeavePanel"));
  EXPECT_FALSE(world->quitRequested);
  back();
  Tap("MenuCanvas/LeavePanel/LeaveButton");
  EXPECT_TRUE(world->quitRequested);
}

// Back in the town closes the panel on top as its own close control does, and pauses only when
// no panel is open; one press does one thing.
TEST_F(TownTest, BackInTheTownClosesThePanelOnTopAndPausesOnlyWithNoneOpen) {
  struct Case {
    const char* panel;
    bool startsDialogue;  // what the panel's own close control does besides closing it
  } cases[] = {{"UI/QuestPanel", false},         {"UI/WorkPanel", false},        {"UI/ShagerdPanel", true},
               {"UI/ShagerdActivePanel", false}, {"UI/GameplayTutorial", false}, {"UI/DornikPanel", false},
               {"UI/MelvraPanel", false},        {"UI/KarvoPanel", false}};
  auto back = [&] {
    Send({engine::InputEvent::Type::KeyDown, {}, "Back"});
    Send({engine::InputEvent::Type::KeyUp, {}, "Back"});
  };
  auto shown = [&](const char* path) { return world->Find(path)->activeSelf(); };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.panel);
    SaveAt(4);
    LoadTown();
    ASSERT_FALSE(Dialogue()->isDialogueActive);
    world->Find(c.panel)->SetActive(true);
    Step();
    back();
    EXPECT_FALSE(shown(c.panel));
    EXPECT_FALSE(shown("UI/PausePanel")) << "closing a panel does not also pause";
    EXPECT_EQ(world->time.timeScale, 1);
    EXPECT_EQ(Dialogue()->isDialogueActive, c.startsDialogue);
    // For ShagerdPanel this reads away the dialogue its closing began, so the next Back meets
    // neither a panel nor a dialogue and pausing is what remains for it to do.
    TapThroughDialogue();
    back();
    EXPECT_TRUE(shown("UI/PausePanel")) << "with none open Back pauses";
    EXPECT_EQ(world->time.timeScale, 0);
    // Over an open panel the pause panel is on top: Back resumes, then closes the panel.
    world->Find(c.panel)->SetActive(true);
    back();
    EXPECT_FALSE(shown("UI/PausePanel"));
    EXPECT_TRUE(shown(c.panel));
    back();
    EXPECT_FALSE(shown(c.panel));
    EXPECT_FALSE(shown("UI/PausePanel"));
    Restart();
  }
}

TEST_F(TownTest, BackClosesTheHistoryOnlyAndReturnsToThePausePanelItCameFrom) {
  SaveAt(4);
  LoadTown();
  auto key = [&](const char* k) {
    Send({engine::InputEvent::Type::KeyDown, {}, k});
    Send({engine::InputEvent::Type::KeyUp, {}, k});
  };
  auto shown = [&](const char* path) { return world->Find(path)->activeSelf(); };
  // The history is opened by two routes, and Back must undo just the last step of each: opened by
  // PageUp it returns to the running town, opened from the pause panel it returns to that panel
  // with time still at 0.
  key("PageUp");
  ASSERT_TRUE(shown("UI/HistoryPanel"));
  key("Back");
  EXPECT_FALSE(shown("UI/HistoryPanel"));
  EXPECT_FALSE(shown("UI/PausePanel")) << "closing the history does not also pause";
  EXPECT_EQ(world->time.timeScale, 1);
  key("Back");
  ASSERT_TRUE(shown("UI/PausePanel"));
  Tap("UI/PausePanel/HistoryButton");
  ASSERT_TRUE(shown("UI/HistoryPanel"));
  key("Back");
  EXPECT_FALSE(shown("UI/HistoryPanel"));
  EXPECT_TRUE(shown("UI/PausePanel")) << "back to the pause panel, not resumed";
  EXPECT_EQ(world->time.timeScale, 0);
  key("Back");
  EXPECT_FALSE(shown("UI/PausePanel"));
  EXPECT_EQ(world->time.timeScale, 1);
}
