/*
 * Pins down what happens in which order within a frame: awake, start, updates, taps, fixed steps
 * and destruction. Tests build objects in the fixture's world, advance it with Step, feeding input
 * events where needed, and then read counters on the components or lines in the shared log. Much
 * of what they check is a change that shows only one step later, so the number of Step calls is
 * part of each test. The last two tests cover saving on quit and the arithmetic of parent and
 * child transforms.
 */
#include "engine/camera.h"
#include "engine/physics.h"
#include "engine/widgets.h"
#include "world_fixture.h"

using engine::InputEvent;

TEST_F(WorldTest, EveryAwakeComesBeforeAnyStartAndStartsFollowTheOrderTable) {
  auto* root = world->CreateObject("Root");
  // Created in the opposite order of the table: late, default, early.
  auto* late = world->CreateObject("L", root)->AddComponent<LateProbe>();
  late->label = "late";
  auto* plain = world->CreateObject("P", root)->AddComponent<Probe>();
  plain->label = "plain";
  auto* early = world->CreateObject("E", root)->AddComponent<EarlyProbe>();
  early->label = "early";
  // Drops whatever was logged while the objects were built, so the exact comparison below covers
  // the step alone.
  log.lines.clear();
  Step();
  EXPECT_EQ(log.lines, (std::vector<std::string>{"early:start", "plain:start", "late:start", "early:first-update",
                                                 "plain:first-update", "late:first-update"}));
}

TEST_F(WorldTest, SceneLoadWakesAllComponentsBeforeStartingAny) {
  world->LoadSceneNow("First");
  Step();
  // Comparing the latest awake with the earliest start is stricter than comparing each object's
  // own pair: no object may start while another still waits to wake.
  int lastAwake = std::max({log.IndexOf("keeper:awake"), log.IndexOf("holder:awake"), log.IndexOf("child:awake")});
  int firstStart = std::min({log.IndexOf("keeper:start"), log.IndexOf("holder:start"), log.IndexOf("child:start")});
  ASSERT_GE(lastAwake, 0);
  EXPECT_LT(lastAwake, firstStart);
}

TEST_F(WorldTest, HiddenObjectsAreFrozenAndStartWhenFirstShown) {
  auto* o = world->CreateObject("O");
  auto* p = o->AddComponent<Probe>();
  o->SetActive(false);
  Step(3);
  EXPECT_EQ(p->updates, 0);
  EXPECT_FALSE(p->Started());
  o->SetActive(true);
  Step(2);
  EXPECT_TRUE(p->Started());
  // Two steps give two updates, so the step in which a component starts also updates it.
  EXPECT_EQ(p->updates, 2);
  // A hidden parent hides the child too.
  auto* child = world->CreateObject("C", o)->AddComponent<Probe>();
  Step();
  o->SetActive(false);
  // Read after hiding but before stepping, so any update made while the parent is hidden would
  // show as a difference.
  int before = child->updates;
  Step(2);
  EXPECT_EQ(child->updates, before);
}

TEST_F(WorldTest, HandlesReadNullOnceTheTargetIsDestroyedAtTheEndOfTheFrame) {
  auto* o = world->CreateObject("O");
  auto* p = o->AddComponent<Probe>();
  engine::Ref<Probe> ref(p);
  engine::Ref<engine::GameObject> objRef(o);
  Step();
  world->Destroy(o);
  EXPECT_EQ(world->Find("O"), nullptr);  // gone from lookups at once
  EXPECT_TRUE(ref);                      // still there until the frame ends
  Step();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(objRef);
  EXPECT_TRUE(log.Has("probe:destroy"));
}

// Walks towards a target set by a tap; arrives in Update.
class Walker : public engine::Component {
 public:
  bool targetSet = false, arrived = false;
  void OnClick() override { targetSet = true; }
  // Only acts on a flag that OnClick sets, so arrival tells whether an Update ran after the click.
  void Update() override {
    if (targetSet) arrived = true;
  }
};

TEST_F(WorldTest, ATapActsAfterUpdateSoItsArrivalHappensNextFrame) {
  registry.Add<Walker>("Walker");
  world->CreateObject("Cam")->AddComponent<engine::Camera>();
  auto* o = world->CreateObject("Door");
  auto* collider = o->AddComponent<engine::Collider2D>();
  collider->size = {2, 2};
  auto* walker = o->AddComponent<Walker>();
  Step();
  // Screen centre is world (0, 0) through the camera at the origin.
  Step(1, 1.0 / 60, {{InputEvent::Type::PointerDown, {960, 540}, {}}});
  // A collider's click comes with the pointer going down, while a widget button waits for the
  // release. It arrives after this frame's Update has run, so the flag is set but nothing has
  // acted on it yet.
  EXPECT_TRUE(walker->targetSet);
  EXPECT_FALSE(walker->arrived);
  Step(1, 1.0 / 60, {{InputEvent::Type::PointerUp, {960, 540}, {}}});
  EXPECT_TRUE(walker->arrived);
}

TEST_F(WorldTest, ButtonsFireOnReleaseOverTheWidgetTheyWerePressedOn) {
  auto* canvas = world->CreateObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  auto* b = world->CreateObject("Button", canvas);
  auto* rt = b->AddComponent<engine::RectTransform>();
  rt->size = {200, 100};  // centred: x 860..1060, y 490..590
  b->AddComponent<engine::Panel>();
  auto* button = b->AddComponent<engine::Button>();
  int clicks = 0, downs = 0;
  button->onClick.AddListener([&] { ++clicks; });
  button->onDown.AddListener([&] { ++downs; });
  Step();
  struct Case {
    engine::Vec2 press, release;
    int clicks;
  } cases[] = {
      {{960, 540}, {970, 545}, 1},  // press and release on it
      {{960, 540}, {100, 100}, 0},  // dragged off before release
      {{100, 100}, {960, 540}, 0},  // pressed elsewhere
  };
  for (const auto& c : cases) {
    clicks = downs = 0;
    // Press and release go in separate steps, as they would from a real pointer. Each case ends
    // with a release, so no press carries over into the next one.
    Step(1, 1.0 / 60, {{InputEvent::Type::PointerDown, c.press, {}}});
    Step(1, 1.0 / 60, {{InputEvent::Type::PointerUp, c.release, {}}});
    EXPECT_EQ(clicks, c.clicks) << c.press.x << "," << c.press.y << " -> " << c.release.x << "," << c.release.y;
  }
  EXPECT_EQ(world->HitTestWidgets({960, 540}), b);
  EXPECT_EQ(world->HitTestWidgets({10, 10}), nullptr);
}

TEST_F(WorldTest, FrameTimeIsCappedScaledAndDrivesFixedSteps) {
  auto* body = world->CreateObject("Body")->AddComponent<engine::Body2D>();
  // At one unit per second, each fixed step of 0.02 s moves the body 0.02 units, so distance gives
  // a second count of the steps: 16 steps make 0.32.
  body->velocity = {1, 0};
  auto* p = body->gameObject()->AddComponent<Probe>();
  Step(1, 0.02);  // exactly one step, nothing carried over
  struct Case {
    double real, scale;
    double expectedDelta;
    int steps;
  } cases[] = {
      {0.1, 1, 0.1, 5},
      {2.0, 1, 1.0 / 3.0, 16},  // capped at a third of a second: 16 steps, 0.0133 s carried
      {0.1, 0, 0.0, 0},         // paused: no game time, no steps
      {0.02, 0.5, 0.01, 1},     // 0.0133 carried + 0.01 reaches one step
  };
  // The rows must run in this order because leftover time passes from one to the next. The 0.0133
  // s left by the second row survives the pause and lifts the last row's 0.01 to 0.0233, enough
  // for one step; alone, 0.01 would give none.
  for (const auto& c : cases) {
    world->time.timeScale = c.scale;
    int before = p->fixedUpdates;
    float x = body->transform().position().x;
    Step(1, c.real);
    EXPECT_NEAR(world->time.deltaTime, c.expectedDelta, 1e-9);
    EXPECT_EQ(p->fixedUpdates - before, c.steps) << c.real << " x" << c.scale;
    EXPECT_NEAR(body->transform().position().x - x, c.steps * 0.02, 1e-4);
  }
}

TEST_F(WorldTest, QuitCallsQuitHandlersAndCommitsTheStore) {
  auto dir = std::filesystem::path(::testing::TempDir()) / "quit-store";
  // A store left by an earlier run would already hold 1234 and let the test pass without any
  // commit.
  std::filesystem::remove_all(dir);
  world->store.Open(dir / "kavel.db");
  world->CreateObject("O")->AddComponent<Probe>();
  world->store.SetInt("Coins", 1234);
  world->Quit();
  EXPECT_TRUE(log.Has("probe:quit"));
  world->store.OpenInMemory();  // lets go of the save
  engine::Store reopened;
  reopened.Open(dir / "kavel.db");
  // Read through a second Store, so the value must come from the file and not from the memory of
  // the one that wrote it.
  EXPECT_EQ(reopened.GetInt("Coins"), 1234);
}

TEST(Transform, ChildrenFollowParentPositionRotationAndScale) {
  engine::ComponentRegistry registry;
  engine::World world(registry, "");
  auto* parent = world.CreateObject("P");
  auto* child = world.CreateObject("C", parent);
  parent->transform().localPosition = {10, 2, 0};
  child->transform().localPosition = {3, 1, 0};
  EXPECT_EQ(child->transform().position(), (engine::Vec3{13, 3, 0}));
  // Turning the parent to face left mirrors the child across it.
  parent->transform().localRotationY = 180;
  // Half a turn negates the child's x offset: 10 - 3 = 7.
  EXPECT_NEAR(child->transform().position().x, 7, 1e-4);
  EXPECT_NEAR(child->transform().right().x, -1, 1e-6);
  // The turn is undone first so that the scale acts alone: 10 + 2 * 3 = 16.
  parent->transform().localRotationY = 0;
  parent->transform().localScale = {2, 2, 1};
  EXPECT_NEAR(child->transform().position().x, 16, 1e-4);
  // Setting a world position solves for the local one under the parent's current offset and scale:
  // (0 - 10) / 2 = -5.
  child->transform().SetPosition({0, 0, 0});
  EXPECT_NEAR(child->transform().localPosition.x, -5, 1e-4);
}
