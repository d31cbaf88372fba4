// Operations of the town that no control of today's town calls, reached as a scene's event would
// reach them: by method name, with the call's fixed argument.

#include "apprentice/Zemo_ShagerdManager.h"
#include "town/ClickablePoint_Work.h"
#include "town/WorkManager.h"
#include <functional>

#include "engine/scene_loader.h"
#include "town_fixture.h"

namespace {

// Gives the tests a way to run a component's method by its name. A failed ASSERT inside Call ends
// only Call: the failure is recorded, but the test that called it runs on to its own checks.
class TownPieces : public TownTest {
 protected:
  // Calls `method` of the first component on `path` that has it, as a scene event would.
  void Call(const std::string& path, const std::string& method, std::optional<engine::Vec2> point = {}) {
    auto* o = world->Find(path);
    ASSERT_NE(o, nullptr) << path;
    for (const auto& c : o->components()) {
      auto methods = engine::MethodsOf(*c);
      auto it = methods.find(method);
      // Components without the method are passed over, so where two on the same object have it,
      // the first in component order takes the call.
      if (it == methods.end()) continue;
      // Whether a point was given picks the form of the method. One registered only in the other
      // form fails the assertion instead of being called.
      if (point) {
        ASSERT_TRUE(it->second.withPoint) << method;
        it->second.withPoint(*point);
      } else {
        ASSERT_TRUE(it->second.none) << method;
        it->second.none();
      }
      return;
    }
    FAIL() << path << " has no method " << method;
  }
};

}  // namespace

TEST_F(TownPieces, APromotionPointsSetTargetWalksThePlayerThereAndOpensItsPanel) {
  SaveAt(4);
  LoadTown();
  struct Case {
    const char* point;
    const char* method;
    const char* panel;
  } cases[] = {{"Places/DornikPoint", "MoveToMelvraPointPosition", "UI/DornikPanel"},
               {"Places/MelvraPoint", "MoveToMelvraPointPosition", "UI/MelvraPanel"},
               {"Places/KarvoPoint", "MoveToKarvoPointPosition", "UI/KarvoPanel"}};
  for (const auto& c : cases) {
    float x = world->Find(c.point)->transform().position().x;
    // Eight units off is well outside the 3.3 allowed below, so the player cannot pass the
    // distance check without walking.
    Player()->transform().SetPosition({x + 8, -5.74f, 0});
    Step();
    // Two of the cases use the same method name; the path decides which point receives the call.
    Call(c.point, c.method, engine::Vec2{x, 0});
    Step();
    EXPECT_LT(PlayerX(), x + 8) << c.point << ": walking";
    StepSeconds(3);
    // The walk may end short of the point: from x + 8 the player has to cover at least 4.7 units
    // in these three seconds.
    EXPECT_LE(std::fabs(PlayerX() - x), 3.2f + 0.1f) << c.point;
    StepSeconds(0.6);
    auto* panel = world->Find(c.panel);
    ASSERT_TRUE(panel->activeSelf()) << c.panel;
    // The town is loaded once for all cases, so a panel left open would still be there in the next
    // one.
    Tap(std::string(c.panel) + "/CloseButton");
  }
}

TEST_F(TownPieces, TheSingleStorePageOpenerOpensMelvrasPageInMyket) {
  SaveAt(4);
  LoadTown();
  // Emptied after the load, so the comparison proves that this call opens exactly one page.
  world->openedUrls.clear();
  Call("Promo/Urls", "Myket_URL_Melvra_");
  EXPECT_EQ(world->openedUrls, (std::vector<std::string>{"https://myket.ir/app/ir.kavelstudio.melvra"}));
}

TEST_F(TownPieces, TheOlderRecordsHandOverAtTheApprenticePointGreetsThenPays) {
  struct Case {
    Zemo_ShagerdManager::PurchaseType kind;
    int held, paid;
    bool greeting;
  } cases[] = {{Zemo_ShagerdManager::PurchaseType::Normal, 700, 700, true},
               {Zemo_ShagerdManager::PurchaseType::None, 700, 0, false},
               {Zemo_ShagerdManager::PurchaseType::VIP, 0, 0, false}};
  for (const auto& c : cases) {
    // Each case starts from an empty data folder and a new world, so coins paid in one cannot
    // reach the next.
    std::filesystem::remove_all(dataDir);
    MakeWorld();
    SaveAt(4);
    LoadTown();
    auto* record = world->CreateObject("OlderRecord")->AddComponent<Zemo_ShagerdManager>();
    record->purchaseType = c.kind;
    record->coinsToCollect = c.held;
    Step();
    // Read after loading, so only the change counts: the Normal record adds its 700, while the
    // None record holds 700 and adds nothing.
    int before = world->store.GetInt(SavedState::kCoins);
    Call("Places/ShagerdPoint", "CheckShagerdPurchase");
    EXPECT_EQ(Dialogue()->isDialogueActive, c.greeting) << c.held;
    TapThroughDialogue();
    EXPECT_EQ(world->store.GetInt(SavedState::kCoins), before + c.paid) << c.held;
  }
}

TEST_F(TownPieces, TheStreetAndWorkSetTargetsWalkThePlayerToTheirPlace) {
  SaveAt(4);
  LoadTown();
  auto* capacity = NewGameplay::Instance->gameplayCapacity.get();
  auto* work = world->Find("Buildings/GroceryShop/WorkPoint")->GetComponent<ClickablePoint_Work>();
  struct Case {
    const char* point;
    const char* method;
    float x;
    // Checked twice: false one frame after the call, which shows that the walk itself brings it
    // about, and true once the walk has ended.
    std::function<bool()> arrived;
  } cases[] = {
      {"Places/RefreshPoint", "MoveToGameplayPointRefreshPosition",
       world->Find("Places/RefreshPoint")->transform().position().x,
       [&] { return !capacity->AreAllObjectsInactive(); }},  // the orders are refilled on arrival
      {"Buildings/GroceryShop/WorkPoint", "MoveToWorkPointPosition", Town()->workManager->workPointerPos.x,
       [&] { return !work->isMoving; }},
  };
  for (const auto& c : cases) {
    Player()->transform().SetPosition({c.x - 10, -5.74f, 0});
    Step();
    Call(c.point, c.method, engine::Vec2{c.x, 0});
    Step();
    EXPECT_FALSE(c.arrived()) << c.point;
    StepSeconds(4);
    EXPECT_LE(std::fabs(PlayerX() - c.x), 3.2f + 0.1f) << c.point;
    EXPECT_TRUE(c.arrived()) << c.point;
  }
}
