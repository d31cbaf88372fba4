// The work point on the real town: Mirza's shop and the pointer over it, the work panel, the ways
// to go to work, and the group walk.

#include <cmath>
#include <functional>
#include <vector>

#include "town/ClickablePoint_Work.h"
#include "core/MissionCharacter.h"
#include "town/WorkManager.h"
#include "town_fixture.h"

namespace {
// This names the clickable child of the shop, not the building, so a dialogue can hide it while
// the sibling Facade stays up.
const char* kShop = "Buildings/GroceryShop/WorkPoint";
const char* kPointer = "Places/WorkPointer";
// A quest whose point stands far from the shop.
const int kAwayFromTheShop = 2;
}  // namespace

// The helpers look up the town, the panel and the pointer on every call and keep nothing. That
// matters because most tests load the town more than once, and a pointer held from an earlier load
// would be stale. They can be used only after LoadTown.
class WorkTest : public TownTest {
 protected:
  WorkManager* Work() { return Town()->workManager.get(); }
  WorkPanel* Panel() { return Work()->panel.get(); }
  bool PanelShown() { return Panel()->workPanel->activeSelf(); }
  float PointerX() { return Work()->workPointerPos.x; }
  // Puts the player `dx` from the work pointer and lets the camera settle on him.
  void StandAt(float dx) {
    Player()->transform().SetPosition({PointerX() + dx, -5.74f, 0});
    StepSeconds(3);
  }
  engine::Vec2 ScreenOf(engine::Vec3 worldPoint) { return world->ActiveCamera()->WorldToScreen(worldPoint); }
  // The screen point of the pointer's badge.
  engine::Vec2 BadgePoint() { return PointOf(std::string(kPointer) + "/Badge"); }
  // A point on the shop's sign, clear of the pointer's badge, on the side the player stands.
  engine::Vec2 ShopPoint() {
    // A player left of x = 22 gets the point at x = 20, and one at 22 or beyond gets 25.3. Both
    // lie 4.2 above the ground line, at y = -1.54.
    auto at = ScreenOf({PlayerX() < 22.0f ? 20.0f : 25.3f, -5.74f + 4.2f, 0});
    // This has to be EXPECT, since a fatal ASSERT can't be used in a function that returns a
    // value. It makes a badly placed tap fail here instead of as a missing panel later.
    EXPECT_EQ(world->HitTestWorld(at), world->Find(kShop)) << "the tap lands on the shop";
    return at;
  }
  float Distance() { return std::fabs(PlayerX() - PointerX()); }
};

// The panel runs on its own clock from the tap, and the walk on its distance to the pointer. The
// rows start on both sides outside the 3.2 stop distance (8 and 7 away) and once inside it (2
// away), where no walk is due.
TEST_F(WorkTest, TappingTheShopOpensThePanelAfterAMomentWhileTheWalkGoesOnToTheDoor) {
  struct Case {
    float startDx;
    bool walks;
  } cases[] = {{-8.0f, true}, {-2.0f, false}, {7.0f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.startDx);
    SaveAt(kAwayFromTheShop);
    LoadTown();
    StandAt(c.startDx);
    float x0 = PlayerX();
    Tap(ShopPoint());
    // The two waits bracket the delay: still closed at 0.7 s, open at 0.82 s.
    StepSeconds(0.7);
    EXPECT_FALSE(PanelShown());
    StepSeconds(0.12);
    ASSERT_TRUE(PanelShown()) << "0.8 s after the tap, arrived or not";
    EXPECT_TRUE(Town()->SFX_AudioSource->isPlaying()) << "with the click";
    if (c.walks) {
      // Being outside the stop distance with the panel already open shows that the panel did not
      // wait for the arrival.
      EXPECT_GT(Distance(), 3.2f) << "still on the way";
      EXPECT_TRUE(Player()->_animator->GetBool("walk"));
      EXPECT_EQ(Player()->transform().rotationY(), c.startDx < 0 ? 0 : 180) << "facing the shop's door";
      StepSeconds(2);
      EXPECT_LE(Distance(), 3.2f);
      // Together with the check above, this leaves a band from 3.0 to 3.2, so a walk that ran on
      // to the pointer itself would fail.
      EXPECT_GT(Distance(), 3.0f) << "stops as soon as it is within 3.2";
      float stopped = PlayerX();
      Step(30);
      EXPECT_FLOAT_EQ(PlayerX(), stopped);
      EXPECT_FALSE(Player()->_animator->GetBool("walk"));
    } else {
      EXPECT_FLOAT_EQ(PlayerX(), x0) << "no walk";
    }
    Tap("UI/WorkPanel/CloseButton");
    EXPECT_FALSE(PanelShown());
    Restart();
  }
}

// Unlike a tap on the shop, a tap on the pointer opens the panel by arrival, not by time. From 1
// unit away there is nothing to walk, so the panel is up straight after the tap.
TEST_F(WorkTest, TappingThePointerWalksThereAndOpensThePanelOnArrival) {
  struct Case {
    float startDx;
    bool walks;  // false: already within the auto-move's arrival distance
  } cases[] = {{-8.0f, true}, {6.0f, true}, {-1.0f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.startDx);
    SaveAt(kAwayFromTheShop);
    LoadTown();
    StandAt(c.startDx);
    Tap(BadgePoint());
    EXPECT_EQ(Player()->IsAutoMoving(), c.walks);
    EXPECT_EQ(PanelShown(), !c.walks) << "the panel waits for the arrival";
    if (c.walks) {
      // The limit of 600 frames turns a walk that never ends into a failed check instead of a
      // hang.
      for (int i = 0; i < 600 && Player()->IsAutoMoving(); ++i) {
        EXPECT_FALSE(PanelShown());
        Step();
      }
      // One more frame is allowed between the end of the auto-move and the opening of the panel.
      Step();
      EXPECT_LT(Distance(), 2.5f);
      EXPECT_TRUE(PanelShown());
    }
    Restart();
  }
}

TEST_F(WorkTest, AWalkToAShopTargetAwayFromThePointerEndsOnTheTarget) {
  SaveAt(kAwayFromTheShop);
  LoadTown();
  StandAt(-5.0f);
  auto* shop = world->Find(kShop)->GetComponent<ClickablePoint_Work>();
  float target = PointerX() - 10;  // farther from the pointer than the stop distance
  // Calling the walk directly lets the target differ from the pointer, which a tap would not. He
  // starts 5 left of the pointer and ends 10 left of it, so nearness to the pointer can't be what
  // stops him.
  shop->MoveToWorkPointPosition({target, -5.74f});
  StepSeconds(2);
  EXPECT_FLOAT_EQ(PlayerX(), target);
  EXPECT_FALSE(shop->isMoving) << "not walking on the spot";
  Step(2);
  EXPECT_FALSE(Player()->_animator->GetBool("walk"));
}

TEST_F(WorkTest, ATapOnThePointerThatLandsOnTheScreensControlsDoesNotWalk) {
  SaveAt(kAwayFromTheShop);
  LoadTown();
  StandAt(-2.0f);
  Tap(ShopPoint());
  StepSeconds(0.9);
  ASSERT_TRUE(PanelShown());
  // Slide the camera so that the pointer's badge lies under the panel's close button, then under
  // its backdrop only.
  auto* cam = Town()->mainCamera.get();
  cam->_smoothFactor = 0;
  struct Case {
    const char* over;
    bool panelStays;
  } cases[] = {{"UI/WorkPanel/Dim", true}, {"UI/WorkPanel/CloseButton", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.over);
    engine::Vec2 target = c.over == std::string("UI/WorkPanel/Dim") ? engine::Vec2{300, 600} : PointOf(c.over);
    // The camera moves by the world distance from the target to the badge. If the badge is 3 units
    // right of the target, the camera goes 3 right and the badge then shows on the target.
    engine::Vec3 shift =
        world->ActiveCamera()->ScreenToWorld(BadgePoint()) - world->ActiveCamera()->ScreenToWorld(target);
    engine::Vec3 p = cam->transform().position();
    cam->transform().SetPosition({p.x + shift.x, p.y + shift.y, p.z});
    Step();
    engine::Vec2 at = BadgePoint();
    ASSERT_NEAR(at.x, target.x, 2);
    ASSERT_NEAR(at.y, target.y, 2);
    // Both hit tests must succeed, the pointer in the world and a widget over it. Otherwise the
    // tap would have only one possible receiver and the test would prove nothing.
    ASSERT_EQ(world->HitTestWorld(at), world->Find(kPointer));
    ASSERT_NE(world->HitTestWidgets(at), nullptr);
    float x = PlayerX();
    Tap(at);
    // A full second also catches a reaction that comes late, as the shop's panel does at 0.8 s.
    StepSeconds(1);
    EXPECT_FALSE(Player()->IsAutoMoving());
    EXPECT_FLOAT_EQ(PlayerX(), x);
    EXPECT_EQ(PanelShown(), c.panelStays) << "the tap is the control's";
  }
}

TEST_F(WorkTest, EveryWayToWorkFadesToBlackAndLoadsTheShopTwoSecondsLater) {
  // Quests at home or in the cafe are left out even when they count as work. A negative index
  // means that no quest matches.
  int work = QuestIndexOf([](const Zemo_QuestData& q) { return q.isGoingToWork && !q.isAtHome && !q.isAtCafe; });
  ASSERT_GE(work, 0);
  struct Case {
    const char* way;
    int quest;
    std::function<void()> go;
  } cases[] = {
      {"the panel's go button", kAwayFromTheShop,
       [&] {
         StandAt(-2.0f);
         Tap(ShopPoint());
         StepSeconds(0.9);
         Tap("UI/WorkPanel/GoButton");
       }},
      {"the town's shop button", kAwayFromTheShop, [&] { Tap("UI/Controls/Top/ShopButton"); }},
      {"a work quest, after its dialogue", work,
       [&] {
         // The quest's place is read when the row runs, after its own save has been loaded.
         float qx = Quests()->currentQuest->questPos.x;
         Player()->transform().SetPosition({qx + 1.0f, -5.74f, 0});
         StepSeconds(3);
         Tap(ScreenOf(Quests()->questPoint->transform().position() + engine::Vec3{0, 4.5f, 0}));
         ASSERT_TRUE(Dialogue()->isDialogueActive);
         TapThroughDialogue();
         ASSERT_FALSE(Dialogue()->isDialogueActive);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.way);
    ASSERT_TRUE(world->LoadSceneNow("Core").empty());
    SaveAt(c.quest);
    LoadTown();
    // This is set after LoadTown because the panel belongs to the loaded town. All three ways are
    // expected to end in this scene, so they share the panel's setting.
    Panel()->shopScene = "Menu";  // the scene this town's work panel sends the player to
    c.go();
    auto* black = Town()->blackScreen.get();
    ASSERT_TRUE(black->gameObject()->activeSelf()) << "the fade starts";
    StepSeconds(0.5);
    EXPECT_NEAR(black->color.a, 0.5f, 0.05f) << "the black screen fades in";
    // The waits add up to 1.85 s here, with the town still loaded, and to 2.05 s after the next
    // one, which brackets the two seconds.
    StepSeconds(1.35);
    EXPECT_FALSE(world->IsSceneLoaded("Menu"));
    EXPECT_TRUE(world->IsSceneLoaded("GamePlay"));
    StepSeconds(0.2);
    EXPECT_TRUE(world->IsSceneLoaded("Menu"));
    EXPECT_FALSE(world->IsSceneLoaded("GamePlay"));
    Restart();
  }
}

TEST_F(WorkTest, TheShopAndItsPointerHideWhileADialoguePlays) {
  SaveAt(kAwayFromTheShop);
  LoadTown();
  StandAt(-2.0f);
  auto* shop = world->Find(kShop);
  auto* pointer = world->Find(kPointer);
  ASSERT_TRUE(shop->activeInHierarchy());
  ASSERT_TRUE(pointer->activeInHierarchy());
  // The point is taken while the shop still shows, since the hit test in ShopPoint would fail once
  // it is hidden.
  engine::Vec2 at = ShopPoint();
  const DialogueList* lines = nullptr;
  // The first dialogue needs at least two lines so that the single tap below can't finish it.
  for (const auto* q : StoryDatabase::Get(*world).Quests())
    if (!q->beforeBuyDialogues.empty() && q->beforeBuyDialogues.front()->dialogueDetails.size() >= 2) {
      lines = &q->beforeBuyDialogues;
      break;
    }
  ASSERT_NE(lines, nullptr) << "the story has a dialogue of two lines or more";
  Dialogue()->StartDialogue(*lines, [] {});
  ASSERT_TRUE(Dialogue()->isDialogueActive);
  EXPECT_FALSE(shop->activeSelf());
  EXPECT_FALSE(pointer->activeSelf());
  EXPECT_TRUE(world->Find("Buildings/GroceryShop/Facade")->activeInHierarchy()) << "the shop still stands";
  Tap(at);  // reads on through the dialogue, nothing else
  ASSERT_TRUE(Dialogue()->isDialogueActive);
  // This outlasts the 0.8 s delay, so a panel started by the tap would have opened by now.
  StepSeconds(1);
  EXPECT_FALSE(PanelShown());
  TapThroughDialogue();
  EXPECT_TRUE(shop->activeSelf());
  EXPECT_TRUE(pointer->activeSelf());
  EXPECT_FALSE(PanelShown());
}

TEST_F(WorkTest, AGroupWalksTogetherAndStopsWhenTheFirstArrives) {
  SaveAt(kAwayFromTheShop);
  LoadTown();
  struct Case {
    float targetX;
    float facing;
  } cases[] = {{10, 0}, {-10, 180}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.targetX);
    auto* group = world->CreateObject("Group");
    group->transform().SetPosition({0, -5.74f, 0});
    auto* mission = group->AddComponent<MissionCharacter>();
    mission->speed = 2;
    // The two lists run in parallel: the animator at an index belongs to the character at the same
    // index.
    for (int i = 0; i < 2; ++i) {
      auto* who = world->CreateObject("Walker", group);
      who->transform().SetPosition({0, -5.74f, 0});
      mission->characters.emplace_back(who);
      mission->animator.emplace_back(who->AddComponent<engine::Animator>());
    }
    Step();
    mission->Move({c.targetX, -5.74f, 0});
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(mission->characters[i]->transform().rotationY(), c.facing);
      EXPECT_TRUE(mission->animator[i]->GetBool("walk"));
    }
    // 10 units at 2 a second is 5 s, but the walk's clock moves on once per listed character.
    StepSeconds(1.25);
    // With two characters the 5 s shrink to 2.5 s, so 1.25 s is halfway, at x = 5 or -5.
    EXPECT_NEAR(mission->characters[0]->transform().position().x, c.targetX / 2, 0.1f);
    EXPECT_TRUE(mission->isMoving);
    // The total is now 2.55 s, just past the end at 2.5 s.
    StepSeconds(1.3);
    EXPECT_FALSE(mission->isMoving);
    // The character whose turn took the walk's clock to its end stands at the end; the others
    // stop short, where they were, in the same frame.
    int arrived = 0;
    std::vector<float> stood;
    for (size_t i = 0; i < 2; ++i) {
      float x = mission->characters[i]->transform().position().x;
      stood.push_back(x);
      // The comparison is exact because the arriving character is expected on the target itself,
      // not merely near it.
      if (x == c.targetX) {
        ++arrived;
        EXPECT_FALSE(mission->animator[i]->GetBool("walk"));
      } else {
        EXPECT_NEAR(x, c.targetX, 0.1f);
      }
    }
    EXPECT_EQ(arrived, 1);
    StepSeconds(1);
    // Exact equality shows that neither character creeps on after the walk has ended, including
    // the one that stopped short.
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(mission->characters[i]->transform().position().x, stood[i]);
    world->Destroy(group);
    Step();
  }
  // A walk of no length ends in its first frame, at its end.
  auto* group = world->CreateObject("Group");
  auto* mission = group->AddComponent<MissionCharacter>();
  auto* who = world->CreateObject("Walker", group);
  mission->characters.emplace_back(who);
  mission->animator.emplace_back(who->AddComponent<engine::Animator>());
  Step();
  // The target is the group's own position, so distance and duration are both zero.
  mission->Move(group->transform().position());
  Step();
  EXPECT_FALSE(mission->isMoving);
  EXPECT_FALSE(mission->animator[0]->GetBool("walk"));
  // A position worked out from zero divided by zero would be NaN, which equals nothing, so this
  // check would catch it.
  EXPECT_EQ(who->transform().position().x, group->transform().position().x);
}
