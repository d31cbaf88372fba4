// Going between the scenes as a player does: the menu, the town and the shop, entered every way
// there is into each, with second taps on the controls that leave. What the player carries
// (orders in hand) comes along; what a scene starts (the shift's clock and pay) starts afresh.

#include <functional>
#include <string>
#include <vector>

#include "grocery/MarketManager.h"
#include "grocery/ShiftEnd.h"
#include "grocery/Timer.h"
#include "grocery/Torvan_GameOver.h"
#include "town_fixture.h"

namespace {
const int kDeliveriesRun = 4;  // a quest of the street delivery game
}  // namespace

class SceneSequenceTest : public TownTest {
 protected:
  SceneSequenceTest() {
    loads_ = world->AddSceneLoadedListener([this](const engine::SceneInfo& s, engine::LoadMode) { loaded.push_back(s.name); });
  }
  void Restart() {
    TownTest::Restart();
    loads_ = world->AddSceneLoadedListener([this](const engine::SceneInfo& s, engine::LoadMode) { loaded.push_back(s.name); });
  }
  bool In(const std::string& scene) { return world->IsSceneLoaded(scene); }
  // Frames until `scene` is loaded, at most `limit` seconds of them.
  void WaitFor(const std::string& scene, double limit = 6) {
    for (int i = 0; i < static_cast<int>(limit * 60) && !In(scene); ++i) Step();
    ASSERT_TRUE(In(scene)) << scene << " not loaded within " << limit << " s";
  }
  // Taps `path` twice, `gap` frames apart (0: both in one frame), as a hurried player does.
  void DoubleTap(const std::string& path, int gap) {
    engine::Vec2 p = PointOf(path);
    using T = engine::InputEvent::Type;
    if (gap == 0) {
      Send({T::PointerDown, p, {}});
      Send({T::PointerUp, p, {}});
      Send({T::PointerDown, p, {}});
      Send({T::PointerUp, p, {}});
      return;
    }
    Tap(p);
    Step(gap);
    // The second tap lands where the control was, whatever is there now.
    Tap(p);
  }

  engine::Vec2 ScreenOf(engine::Vec3 at) { return world->ActiveCamera()->WorldToScreen(at); }
  // Walks the player beside a street place and taps it, then lets the walk there end.
  void TapPlace(engine::GameObject* place) {
    ASSERT_TRUE(place && place->activeInHierarchy());
    Player()->transform().SetPosition({place->transform().position().x - 1.5f, -5.74f, 0});
    StepSeconds(2);
    engine::Vec2 at = ScreenOf(place->transform().position() + engine::Vec3{0, 1.5f, 0});
    ASSERT_EQ(world->HitTestWorld(at), place) << "the tap lands on " << place->name();
    Tap(at);
    StepSeconds(1.5);
  }
  GameplayCapacity* Capacity() { return NewGameplay::Instance ? NewGameplay::Instance->gameplayCapacity.get() : nullptr; }
  // Which order circles show, first to last.
  std::vector<bool> Circles() {
    std::vector<bool> shown;
    for (auto& c : Capacity()->fullCircles) shown.push_back(c->activeSelf());
    return shown;
  }

  // The ways from the town to somewhere and back into the town.
  void ShopAndBack(int gap) {
    DoubleTap("UI/Controls/Top/ShopButton", gap);
    WaitFor("Torvan");
    Step();
    Tap("Canvas/Hud/PauseButton");
    Tap("Canvas/PausePanel/EndDayButton");
    DoubleTap("Canvas/ResultPage/ReturnButton", gap);
    WaitFor("GamePlay");
    Step();
  }
  void MenuAndBack(int gap) {
    Tap("UI/Controls/Top/PauseButton");
    DoubleTap("UI/PausePanel/MenuButton", gap);
    WaitFor("Menu");
    StepSeconds(0.5);
    Tap("MenuCanvas/PlayButton");
    DoubleTap("MenuCanvas/EpisodeSection/EpisodeOneButton", gap);
    WaitFor("GamePlay");
    Step();
  }

  std::vector<std::string> loaded;

 private:
  int loads_ = 0;
};

TEST_F(SceneSequenceTest, OrdersInHandStayInHandThroughTheShopTheMenuAndARestart) {
  struct Way {
    const char* name;
    std::function<void()> go;
  } ways[] = {
      {"a shift and back", [&] { ShopAndBack(12); }},
      {"the menu and back", [&] { MenuAndBack(12); }},
      {"a restart", [&] {
         Restart();
         LoadTown();
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    SaveAt(kDeliveriesRun);
    LoadTown();
    ASSERT_EQ(Circles(), (std::vector<bool>{false, false, false})) << "a new street game starts with none";
    TapPlace(world->Find("Places/RefreshPoint"));
    ASSERT_EQ(Circles(), (std::vector<bool>{true, true, true})) << "three orders taken at the crate";
    TapPlace(Town()->gameplayPoint.get());
    ASSERT_EQ(Circles(), (std::vector<bool>{false, true, true})) << "one delivered";
    way.go();
    ASSERT_TRUE(In("GamePlay"));
    EXPECT_EQ(Circles(), (std::vector<bool>{false, true, true})) << "two still in hand";
    // They are the same two orders: two more deliveries use them up, and then there are none.
    TapPlace(Town()->gameplayPoint.get());
    TapPlace(Town()->gameplayPoint.get());
    EXPECT_EQ(Circles(), (std::vector<bool>{false, false, false}));
    way.go();
    EXPECT_EQ(Circles(), (std::vector<bool>{false, false, false})) << "none came back";
    Restart();
  }
}
