// The apprentice's place on the real town, through taps: his stall and the boy himself lead to it,
// the stall is never under the walk buttons where the player stands on the street, and a hire is
// confirmed on the panel before it closes.

#include "town_fixture.h"

#include "apprentice/ApprenticeKind.h"
#include "apprentice/Zemo_NewShagerdManager.h"
#include "engine/camera.h"
#include "engine/screen.h"
#include "engine/widgets.h"
#include "text/Numbers.h"

namespace {

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

class ApprenticePlace : public TownTest {
 protected:
  ClickablePoint_Shagerd* Point() { return world->Find("Places/ShagerdPoint")->GetComponent<ClickablePoint_Shagerd>(); }
  float StallX() { return world->Find("Places/ShagerdPoint")->transform().position().x; }
  // A world rectangle (centre x, bottom y, width, height) on the screen through the active camera.
  engine::Rect OnScreen(float cx, float bottom, float w, float h) {
    auto* cam = world->ActiveCamera();
    engine::Vec2 a = cam->WorldToScreen({cx - w / 2, bottom + h, 0});
    engine::Vec2 b = cam->WorldToScreen({cx + w / 2, bottom, 0});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
  }
  // Walks the player through the introduction to the open hiring panel.
  void ReachTheHiringPanel() {
    StepSeconds(3);
    ASSERT_TRUE(Dialogue()->isDialogueActive) << "the apprentice introduces himself";
    TapThroughDialogue();
    StepSeconds(0.35);
    ASSERT_TRUE(world->Find("UI/ShagerdPanel")->activeSelf()) << "the hiring panel follows the introduction";
    Step();
  }
};

// On 16:9, a 19.5:9 phone and a 4:3 tablet, with the player standing at the start, at the quest
// point, at the crate, at the shop's door and at the stall itself, the stall, the boy and the
// delivery crate beside them lie clear of both walk buttons, and where the stall is in view and
// the player not at it already, a tap on it walks the player there.
TEST_F(ApprenticePlace, TheStallAndTheBoyStayClearOfTheWalkButtonsAndATapOnTheStallLeadsThere) {
  struct Shape {
    const char* name;
    float width, height;
  } shapes[] = {{"16:9", 1920, 1080}, {"19.5:9", 2340, 1080}, {"4:3", 1440, 1080}};
  for (const auto& shape : shapes) {
    SCOPED_TRACE(shape.name);
    world->screen = engine::ScreenLayerFor(shape.width, shape.height);
    SaveAt(4);
    LoadTown();
    auto* point = Point();
    ASSERT_TRUE(point->gameObject()->activeInHierarchy());
    auto* boy = Town()->shagerdObj.get();
    ASSERT_TRUE(boy->activeInHierarchy()) << "the boy stands by his stall once deliveries run";
    const float stop = point->stopDistance;
    struct Spot {
      const char* name;
      float x;
    } spots[] = {{"start", 2.0f},
                 {"quest point", Quests()->questPoint->transform().position().x - stop},
                 {"crate", world->Find("Places/RefreshPoint")->transform().position().x - stop},
                 {"shop door", world->Find("Places/WorkPointer")->transform().position().x - stop},
                 {"stall", StallX() - stop}};
    const engine::Rect buttons[] = {engine::ScreenRect(world->Find("UI/Controls/Bottom/Movement/LeftButton")),
                                    engine::ScreenRect(world->Find("UI/Controls/Bottom/Movement/RightButton"))};
    for (const auto& spot : spots) {
      SCOPED_TRACE(spot.name);
      Player()->transform().SetPosition({spot.x, -5.74f, 0});
      StepSeconds(3);  // the camera settles on the player
      const engine::Rect stall = OnScreen(StallX(), -5.74f, 2.2f, 1.7f);
      const engine::Rect lad = OnScreen(boy->transform().position().x, -5.74f, 1.2f, 2.5f);
      const engine::Rect crate = OnScreen(world->Find("Places/RefreshPoint")->transform().position().x, -5.74f, 2.4f, 3.3f);
      for (const auto& b : buttons) {
        EXPECT_FALSE(Overlap(stall, b)) << "the stall lies under a walk button";
        EXPECT_FALSE(Overlap(lad, b)) << "the boy lies under a walk button";
        EXPECT_FALSE(Overlap(crate, b)) << "the delivery crate lies under a walk button";
      }
      if (!world->screen.Contains(stall.Center())) continue;
      EXPECT_EQ(world->HitTestWidgets(stall.Center()), nullptr) << "a control covers the stall";
      // Standing at the crate the player is at the stall already: there is no walk to see.
      if (std::abs(Player()->transform().position().x - StallX()) <= stop) continue;
      Tap(stall.Center());
      EXPECT_TRUE(point->isMoving || Dialogue()->isDialogueActive) << "a tap on the stall walks to it";
      point->isMoving = false;
      Player()->StandStill();
    }
    Restart();
  }
}

// A tap on the boy does what a tap on his stall does: the walk, his introduction and the hiring
// panel. A choice hires him at once and says so on the panel, which ignores further choices and
// closes by itself a moment later; the next visit greets the hired apprentice.
TEST_F(ApprenticePlace, TappingTheBoyLeadsToTheHireWhichIsConfirmedBeforeThePanelCloses) {
  SaveAt(4);
  LoadTown();
  Player()->transform().SetPosition({StallX() - 5, -5.74f, 0});
  StepSeconds(3);
  auto* boy = Town()->shagerdObj.get();
  auto* cam = world->ActiveCamera();
  Tap(cam->WorldToScreen(boy->transform().position() + engine::Vec3{0, 1.2f, 0}));
  EXPECT_TRUE(Point()->isMoving) << "the boy is a way in to his place";
  ReachTheHiringPanel();

  auto* panel = world->Find("UI/ShagerdPanel");
  auto* confirmation = world->Find("UI/ShagerdPanel/Confirmation");
  EXPECT_FALSE(confirmation->activeSelf());
  Tap("UI/ShagerdPanel/VIP");
  EXPECT_EQ(world->store.GetString(SavedState::kShagerdType), "VIP") << "hired at once";
  ASSERT_TRUE(panel->activeSelf()) << "the panel stays to confirm the hire";
  EXPECT_TRUE(confirmation->activeInHierarchy());
  EXPECT_FALSE(world->Find("UI/ShagerdPanel/Note")->activeSelf()) << "the confirmation takes the note's place";
  EXPECT_TRUE(world->Find("UI/ShagerdPanel/VIP/Hired")->activeInHierarchy());
  EXPECT_FALSE(world->Find("UI/ShagerdPanel/Normal/Hired")->activeSelf());
  // While it confirms, neither the other card nor the close control changes the hire.
  Tap("UI/ShagerdPanel/Normal");
  Tap("UI/ShagerdPanel/CloseButton");
  EXPECT_EQ(world->store.GetString(SavedState::kShagerdType), "VIP");
  EXPECT_FALSE(Dialogue()->isDialogueActive) << "no refusal dialogue after a hire";
  StepSeconds(ShagerdPanel::kConfirmSeconds - 0.2);
  EXPECT_TRUE(panel->activeSelf());
  StepSeconds(0.3);
  EXPECT_FALSE(panel->activeSelf()) << "the panel closes by itself after the confirmation";
  EXPECT_FALSE(confirmation->activeSelf());

  // Back at the stall, the hired apprentice greets instead of asking to be hired.
  Player()->transform().SetPosition({StallX() - 5, -5.74f, 0});
  StepSeconds(3);
  Tap(cam->WorldToScreen(boy->transform().position() + engine::Vec3{0, 1.2f, 0}));
  StepSeconds(3);
  EXPECT_TRUE(Dialogue()->isDialogueActive) << "the greeting";
  TapThroughDialogue();
  StepSeconds(0.5);
  EXPECT_FALSE(panel->activeSelf());
}

// The hiring cards tell the player what each kind keeps and earns: the numbers the apprentice
// himself goes by, so a change of a cap cannot leave the card saying the old one.
TEST_F(ApprenticePlace, TheHiringCardsNameTheCapsTheApprenticeKeeps) {
  LoadTown();
  const int perHour = 3600 * Zemo_NewShagerdManager::Instance->coinsPerSecond;
  for (auto kind : {ShagerdType::Normal, ShagerdType::VIP}) {
    const std::string name = engine::EnumNames<ShagerdType>::names[static_cast<size_t>(kind)];
    SCOPED_TRACE(name);
    auto* card = world->Find("UI/ShagerdPanel/" + name + "/Cap");
    ASSERT_TRUE(card);
    const std::string& text = card->GetComponent<engine::RtlText>()->text;
    EXPECT_NE(text.find("تا " + PersianNumber(ApprenticeCap(kind)) + " سکه"), std::string::npos) << text;
    EXPECT_NE(text.find("ساعتی " + PersianNumber(perHour) + " سکه"), std::string::npos) << text;
  }
}
