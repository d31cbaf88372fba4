// What a phone asks of the engine: several fingers at once, fingers that slide off a button, the
// app's trips to the background, low-memory warnings, and scripts that play all of these.
#include <gtest/gtest.h>

#include "engine/runner.h"
#include "engine/widgets.h"
#include "world_fixture.h"

namespace {

using engine::InputEvent;
using T = InputEvent::Type;

// Builds the event of one finger. The finger number is what keeps touches apart in
// World::HandlePointer, which remembers a pressed widget per number.
InputEvent Finger(T type, int finger, engine::Vec2 at) { return {type, at, {}, finger}; }

// Counts the two directions apart, so a report passed on twice would show as a count of 2.
struct PauseCounter : engine::Component {
  int paused = 0, resumed = 0;
  void OnApplicationPause(bool p) override { ++(p ? paused : resumed); }
};

// The canvas is made by the first AddButton and shared by later ones. A test that puts some other
// widget under `canvas` has to add a button first, or the parent is still null.
class PhoneTest : public WorldTest {
 protected:
  // A button centred at `centre`, 200x100 reference pixels, counting its downs, ups and clicks.
  struct Counts {
    int downs = 0, ups = 0, clicks = 0;
  };
  // The listeners keep a reference to `counts`, so it must outlive every press and release of the
  // button.
  engine::Button* AddButton(const char* name, engine::Vec2 centre, Counts& counts) {
    if (!canvas) {
      canvas = world->CreateObject("Canvas");
      canvas->AddComponent<engine::Canvas>();
    }
    auto* b = world->CreateObject(name, canvas);
    auto* rt = b->AddComponent<engine::RectTransform>();
    rt->size = {200, 100};
    // Anchor and pivot are both the middle by default, so the position is an offset from the
    // centre of the 1920x1080 layer: a centre of {300, 900} becomes {-660, 360}.
    rt->position = {centre.x - 960, centre.y - 540};
    b->AddComponent<engine::Panel>();
    auto* button = b->AddComponent<engine::Button>();
    button->onDown.AddListener([&counts] { ++counts.downs; });
    button->onUp.AddListener([&counts] { ++counts.ups; });
    button->onClick.AddListener([&counts] { ++counts.clicks; });
    return button;
  }
  engine::GameObject* canvas = nullptr;
};

TEST_F(PhoneTest, OneFingerHoldsAButtonWhileAnotherTapsAnother) {
  Counts walk, place;
  auto* hold = AddButton("Walk", {300, 900}, walk);
  AddButton("Place", {1500, 300}, place);
  Step();
  ASSERT_EQ(world->HitTestWidgets({300, 900}), hold->gameObject()) << "the button is not where the test taps";
  Step(1, 1.0 / 60, {Finger(T::PointerDown, 1, {300, 900})});
  // The first finger sends no event in this frame; it stays held until its own PointerUp.
  Step(1, 1.0 / 60, {Finger(T::PointerDown, 2, {1500, 300})});
  EXPECT_TRUE(world->input.pointerPressedThisFrame()) << "the second finger's touch is a press";
  // Lifting finger 2 concerns only the widget remembered for finger 2, so "Walk" gets neither an
  // up nor a click.
  Step(1, 1.0 / 60, {Finger(T::PointerUp, 2, {1500, 300})});
  EXPECT_EQ(place.clicks, 1);
  EXPECT_TRUE(hold->pressed) << "the first finger still holds its button";
  EXPECT_EQ(walk.ups, 0);
  Step(1, 1.0 / 60, {Finger(T::PointerUp, 1, {300, 900})});
  EXPECT_EQ(walk.downs, 1);
  EXPECT_EQ(walk.ups, 1);
  EXPECT_EQ(walk.clicks, 1);
  EXPECT_FALSE(world->input.pointerHeld());
}

TEST_F(PhoneTest, AFingerThatSlidesOffAButtonLetsGoOfItButASliderKeepsIt) {
  Counts walk;
  auto* hold = AddButton("Walk", {300, 900}, walk);
  auto* s = world->CreateObject("Slider", canvas);
  s->AddComponent<engine::RectTransform>()->size = {400, 60};  // centred: x 760..1160
  auto* slider = s->AddComponent<engine::Slider>();
  Step();
  Step(1, 1.0 / 60, {Finger(T::PointerDown, 1, {300, 900})});
  // The button spans x 200..400 and y 850..950, so this point is still on it, and the next move,
  // to x 700, is not.
  Step(1, 1.0 / 60, {Finger(T::PointerMove, 1, {320, 905})});
  EXPECT_TRUE(hold->pressed) << "moving on the button keeps it held";
  // Sliding off ends the press at once: HandlePointer calls PointerUp with `over` false, which
  // fires onUp without onClick, and forgets the widget. The real lift below then finds nothing to
  // release.
  Step(1, 1.0 / 60, {Finger(T::PointerMove, 1, {700, 905})});
  EXPECT_FALSE(hold->pressed);
  EXPECT_EQ(walk.ups, 1);
  Step(1, 1.0 / 60, {Finger(T::PointerUp, 1, {700, 905})});
  EXPECT_EQ(walk.ups, 1) << "let go once";
  EXPECT_EQ(walk.clicks, 0) << "a finger that slid off does not click";

  Step(1, 1.0 / 60, {Finger(T::PointerDown, 1, {960, 540})});
  // The slider ends at x 1160, so x 1500 is well past it. The drag still reaches the slider
  // because DragsOutside is true, and the value stops at the end of its range.
  Step(1, 1.0 / 60, {Finger(T::PointerMove, 1, {1500, 800})});
  EXPECT_TRUE(slider->pressed) << "a slider follows its finger off the widget";
  EXPECT_FLOAT_EQ(slider->value, slider->maxValue);
  Step(1, 1.0 / 60, {Finger(T::PointerUp, 1, {1500, 800})});
  EXPECT_FALSE(slider->pressed);
}

TEST_F(PhoneTest, TheBackgroundCommitsSilencesAndLetsGoOfFingersOnce) {
  auto* counter = world->CreateObject("P")->AddComponent<PauseCounter>();
  Step();
  Step(1, 1.0 / 60, {Finger(T::PointerDown, 1, {300, 900})});
  // Leaves a write pending, so that the commit made on the way to the background can be seen.
  world->store.SetInt("Coins", 800);
  ASSERT_TRUE(world->store.HasPendingWrites());
  // A phone reports both "will" and "did": the second report changes nothing.
  Step(1, 1.0 / 60, {{T::Pause, {}, {}}, {T::Pause, {}, {}}});
  EXPECT_TRUE(world->paused());
  EXPECT_FALSE(world->store.HasPendingWrites());
  EXPECT_TRUE(world->audio.suspended());
  EXPECT_FALSE(world->input.pointerHeld()) << "fingers on the screen are let go";
  EXPECT_EQ(counter->paused, 1);
  // The doubled resume mirrors the doubled pause: the second finds the state already set and calls
  // no component.
  Step(1, 1.0 / 60, {{T::Resume, {}, {}}, {T::Resume, {}, {}}});
  EXPECT_FALSE(world->paused());
  EXPECT_FALSE(world->audio.suspended());
  EXPECT_EQ(counter->resumed, 1);
}

TEST_F(PhoneTest, LowMemoryLetsGoOfWhatNothingUses) {
  // A cache of three things with one in use: the first release drops 3 - 1 = 2 and leaves 1, and a
  // second one drops 1 - 1 = 0.
  size_t held = 3, inUse = 1;
  world->AddCache({"things", [&] { return held; }, [&] {
                     size_t gone = held - inUse;
                     held = inUse;
                     return gone;
                   }});
  Step(1, 1.0 / 60, {{T::LowMemory, {}, {}}});
  EXPECT_EQ(world->CacheSizes().at("things"), 1u);
  // Checked before the direct call below, because LowMemory counts itself as a warning each time
  // it is called.
  EXPECT_EQ(world->lowMemoryWarnings, 1);
  EXPECT_EQ(world->LowMemory(), 0u) << "nothing more to let go of";
}

// A scene that replaces the others keeps only what its own first frame drew: the frame after it
// lets every cache go of the rest. A scene added on top, or no load at all, lets go of nothing.
TEST_F(PhoneTest, AfterASceneReplacesTheOthersTheCachesKeepOnlyWhatItDrew) {
  // The size is reported as 0 throughout; this test looks only at how often the release function
  // is called.
  int releases = 0;
  world->AddCache({"things", [&] { return size_t{0}; }, [&] {
                     ++releases;
                     return size_t{0};
                   }});
  Step(3);
  EXPECT_EQ(releases, 0) << "no scene changed";
  // LoadSceneNow returns the list of errors, so an empty list means the scene loaded.
  ASSERT_TRUE(world->LoadSceneNow("Second", engine::LoadMode::Additive).empty());
  Step(2);
  EXPECT_EQ(releases, 0) << "a scene added on top keeps the others' things";
  // This only queues the load and returns true for a scene that can be found; the scene is
  // replaced inside the next Step.
  ASSERT_TRUE(world->LoadScene("First"));
  Step();  // the load takes effect at the end of this frame; the front end then draws it
  EXPECT_EQ(releases, 0) << "nothing goes before the new scene has been drawn once";
  // The release happens near the start of this frame, before any update runs.
  Step();
  EXPECT_EQ(releases, 1);
  EXPECT_EQ(world->sceneChangeReleases, 1);
  Step(3);
  EXPECT_EQ(releases, 1) << "once a change";
  EXPECT_EQ(world->lowMemoryWarnings, 0) << "not counted as a warning";
}

TEST_F(PhoneTest, TheSystemEndingTheAppCommitsBeforeItQuits) {
  Step();
  world->store.SetInt("Coins", 700);
  // The commit happens while the frame reads its events, so it does not depend on a later call to
  // Quit.
  Step(1, 1.0 / 60, {{T::Terminate, {}, {}}});
  EXPECT_FALSE(world->store.HasPendingWrites());
  EXPECT_TRUE(world->quitRequested);
}

TEST(PhoneScript, FingerAndLifecycleStepsParseAndBadOnesNameTheirLine) {
  std::string error;
  // Covers both ways to name a place, an object path and a point, and steps that take none.
  auto steps = engine::ParseScript(
      "at 1 fingerdown 1 UI/Walk\nat 1.5 fingerdown 2 960 200\nat 1.6 fingerup 2\nat 2 fingermove 1 10 20\n"
      "at 3 lowmemory\nat 4 terminate\n",
      "phone.script", error);
  ASSERT_TRUE(steps) << error;
  ASSERT_EQ(steps->size(), 6u);
  // A path is kept as text in `target`, while two numbers set `hasPoint`. A "fingerup" names no
  // place, so its target stays empty.
  EXPECT_EQ((*steps)[0].finger, 1);
  EXPECT_EQ((*steps)[0].target, "UI/Walk");
  EXPECT_TRUE((*steps)[1].hasPoint);
  EXPECT_EQ((*steps)[2].finger, 2);
  EXPECT_TRUE((*steps)[2].target.empty());
  EXPECT_EQ((*steps)[4].action, "lowmemory");
  struct Bad {
    const char* text;
    const char* error;
  } cases[] = {
      {"at 1 fingerdown UI/Walk", "phone.script:1: \"fingerdown\" needs a finger number from 1 to 100"},
      {"\nat 1 fingerdown 0 UI/Walk", "phone.script:2: \"fingerdown\" needs a finger number from 1 to 100"},
      {"at 1 fingerdown 99999999999 UI/Walk", "phone.script:1: \"fingerdown\" needs a finger number from 1 to 100"},
      // Numbers beyond what their step can hold are refused, never converted.
      {"frame 1e300 key Left", "phone.script:1: expected a whole frame number from 0 to 1e15 after \"frame\", found \"1e300\""},
      {"frame 2.5 key Left", "phone.script:1: expected a whole frame number from 0 to 1e15 after \"frame\", found \"2.5\""},
      {"at nan quit", "phone.script:1: expected a time in seconds from 0 to 1e10 after \"at\", found \"nan\""},
      {"at 1e400 quit", "phone.script:1: expected a time in seconds from 0 to 1e10 after \"at\", found \"1e400\""},
      {"at 1 tap 1e300 5", "phone.script:1: a point's coordinates go from -1e6 to 1e6, found \"1e300 5\""},
      {"at 1 fingermove 1", "phone.script:1: \"fingermove\" needs an object path or a point \"X Y\" after the finger"},
      {"at 1 lowmemory now", "phone.script:1: \"lowmemory\" takes nothing more"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(engine::ParseScript(c.text, "phone.script", error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

TEST(PhoneScript, ScriptedFingersAreFingersOfTheirOwn) {
  std::string error;
  auto steps = engine::ParseScript("at 0 fingerdown 1 100 200\nat 0 fingerdown 2 300 400\nat 0.5 fingerup 1\n",
                                   "s", error);
  ASSERT_TRUE(steps) << error;
  engine::ComponentRegistry registry;
  engine::World world(registry, KAVEL_TEST_ASSETS);
  engine::ScriptPlayer player(*steps);
  std::vector<InputEvent> out;
  // Both steps are due at time 0 and come out of one call, in script order.
  player.EventsFor(world, 0, 1, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].pointer, 1);
  EXPECT_EQ(out[1].pointer, 2);
  // Emptied so that the next check sees just the events of the second call; the steps of time 0
  // must not come again.
  out.clear();
  player.EventsFor(world, 0.5, 2, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].type, T::PointerUp);
  EXPECT_EQ(out[0].position.x, 100) << "lifted where it touched";
}

}  // namespace

namespace {

TEST_F(PhoneTest, SmallControlsTakeTouchesOverAFingersWidth) {
  // Each button gets its own counts because AddButton needs them, but this test looks only at
  // which object is hit.
  Counts small, neighbour;
  auto* b = AddButton("Small", {960, 540}, small);
  // AddButton makes 200x100 buttons, so this one is shrunk to x 930..990, y 510..570. A minimum of
  // 140 grows it about its centre to x 890..1030, y 470..610, which takes in 1005 across and 605
  // down but not 615.
  b->gameObject()->GetComponent<engine::RectTransform>()->size = {60, 60};
  auto* n = AddButton("Neighbour", {1120, 540}, neighbour);  // x 1020..1220
  Step();
  struct Case {
    float minTouchSize;
    engine::Vec2 at;
    engine::GameObject* hit;
  } cases[] = {
      {0, {960, 540}, b->gameObject()},
      {0, {1005, 540}, nullptr},  // just outside the drawn button
      {140, {1005, 540}, b->gameObject()},
      {140, {960, 605}, b->gameObject()},
      {140, {960, 615}, nullptr},                // past 70 below the centre
      {140, {1025, 540}, n->gameObject()},       // inside the neighbour, which is exact there
      {140, {1500, 540}, nullptr},
  };
  for (const auto& c : cases) {
    // The hit test reads minTouchSize at each call, so no frame has to pass between cases. At x
    // 1025 both touch areas overlap, and the neighbour wins because it is drawn later.
    world->minTouchSize = c.minTouchSize;
    EXPECT_EQ(world->HitTestWidgets(c.at), c.hit) << c.minTouchSize << " at " << c.at.x << "," << c.at.y;
  }
}

}  // namespace
