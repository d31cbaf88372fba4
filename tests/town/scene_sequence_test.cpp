// Going between the scenes as a player does: the menu, the town and the shop, entered every way
// there is into each, with second taps on the controls that leave. What the player carries
// (orders in hand) comes along; what a scene starts (the shift's clock and pay) starts afresh.

#include <functional>
#include <string>
#include <vector>

#include "town/Menu.h"
#include "grocery/MarketManager.h"
#include "grocery/ShiftEnd.h"
#include "grocery/Timer.h"
#include "grocery/Torvan_GameOver.h"
#include "text/Numbers.h"
#include "town_fixture.h"

namespace {
const int kDeliveriesRun = 4;  // a quest of the street delivery game
}  // namespace

class SceneSequenceTest : public TownTest {
 protected:
  SceneSequenceTest() { Listen(); }
  void Restart() {
    TownTest::Restart();
    Listen();
  }
  // Every scene load is noted, with the moment (real time) it came at.
  void Listen() {
    world->AddSceneLoadedListener([this](const engine::SceneInfo& s, engine::LoadMode) {
      loaded.push_back(s.name);
      loadedAt = world->time.realtime;
    });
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
      world->Frame(kFrame,
                   {{T::PointerDown, p, {}}, {T::PointerUp, p, {}}, {T::PointerDown, p, {}}, {T::PointerUp, p, {}}});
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
  GameplayCapacity* Capacity() {
    return NewGameplay::Instance ? NewGameplay::Instance->gameplayCapacity.get() : nullptr;
  }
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

  // The black screen of the scene being left, as far as it has faded in (-1 while it is put away:
  // the town's is put away once black, as its fade ends).
  float BlackAlpha() {
    engine::Image* black = nullptr;
    if (In("GamePlay") && Town()) black = Town()->blackScreen.get();
    if (In("Menu"))
      if (auto* m = world->FindFirst<Menu>()) black = m->blackScreen.get();
    if (In("Torvan"))
      if (auto* page = world->FindFirst<Torvan_GameOver>()) black = page->blackScreen.get();
    return black && black->gameObject()->activeInHierarchy() ? black->color.a : -1;
  }
  // Leaves for `scene` by tapping `path` twice, `gap` frames apart (0: both in one frame), with a
  // Back press every `backEvery` frames (0: none), and frames until `scene` is loaded. The black
  // screen is watched: it comes up once, stays until the load and only ever darkens (a second
  // fade would bring it up again or start it over).
  void Leave(const std::string& path, int gap, const std::string& scene, int backEvery, double limit = 6) {
    using T = engine::InputEvent::Type;
    const engine::Vec2 p = PointOf(path);
    const size_t before = loaded.size();
    float last = BlackAlpha();
    int comings = 0;
    for (int i = 0; i <= static_cast<int>(limit * 60) && loaded.size() == before; ++i) {
      std::vector<engine::InputEvent> events;
      if (i == 0 || i == gap) events.push_back({T::PointerDown, p, {}});
      if (i == 1 || i == gap + 1 || gap == 0) events.push_back({T::PointerUp, p, {}});
      if (i == 0 && gap == 0) {
        events.push_back({T::PointerDown, p, {}});
        events.push_back({T::PointerUp, p, {}});
      }
      if (backEvery && i > 1 && i % backEvery == 0) {
        events.push_back({T::KeyDown, {}, "Escape"});
        events.push_back({T::KeyUp, {}, "Escape"});
      }
      world->Frame(kFrame, events);
      if (loaded.size() != before) break;
      const float alpha = BlackAlpha();
      if (alpha >= 0 && last < 0) ++comings;
      if (alpha < 0 && last >= 0) ADD_FAILURE() << "the black screen went away before " << scene << " was there";
      if (alpha >= 0 && last >= 0) {
        EXPECT_GE(alpha, last - 1e-4f) << "the fade to " << scene << " started over";
      }
      last = alpha;
    }
    EXPECT_EQ(comings, 1) << "the black screen came up " << comings << " times on the way to " << scene;
    ASSERT_EQ(loaded.size(), before + 1) << "one load, of " << scene << ", within " << limit << " s";
    ASSERT_EQ(loaded.back(), scene);
    Step(2);
    ASSERT_EQ(loaded.size(), before + 1) << "and no second one after it";
  }

  std::vector<std::string> loaded;
  double loadedAt = 0;
};

TEST_F(SceneSequenceTest, OrdersInHandStayInHandThroughTheShopTheMenuAndARestart) {
  struct Way {
    const char* name;
    std::function<void()> go;
  } ways[] = {
      {"a shift and back", [&] { ShopAndBack(12); }},
      {"the menu and back", [&] { MenuAndBack(12); }},
      {"a restart",
       [&] {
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

// Every way into the shop, from a town entered every way there is, with the leaving controls
// tapped twice (in one frame, on the next frame, 0.2 s and 1.5 s later) and Back pressed while the
// screen fades: each shift's clock starts full and counts game time from there, and its pay is
// what was served.
// Runs a step of the journey; a step that could not be made ends the case there.
#define KEEP_ON(step)              \
  do {                             \
    step;                          \
    if (HasFatalFailure()) return; \
  } while (false)

TEST_F(SceneSequenceTest, EveryShiftStartsWithAFullClockAndPaysWhatWasServed) {
  enum class IntoTown { FromTheStart, FromTheMenu, FromAShift, FromTheShopsHome };
  enum class IntoShop { ShopButton, WorkPanel };
  struct Case {
    IntoTown town;
    IntoShop shop;
    int gap;        // frames between the two taps of a control that leaves
    int backEvery;  // a Back press every that many frames of a leave (0: none)
  } cases[] = {
      {IntoTown::FromTheStart, IntoShop::ShopButton, 0, 0},      {IntoTown::FromTheStart, IntoShop::WorkPanel, 1, 0},
      {IntoTown::FromTheMenu, IntoShop::ShopButton, 12, 0},      {IntoTown::FromTheMenu, IntoShop::WorkPanel, 90, 0},
      {IntoTown::FromAShift, IntoShop::ShopButton, 1, 0},        {IntoTown::FromAShift, IntoShop::WorkPanel, 12, 0},
      {IntoTown::FromTheShopsHome, IntoShop::ShopButton, 12, 0}, {IntoTown::FromTheStart, IntoShop::ShopButton, 12, 1},
      {IntoTown::FromTheMenu, IntoShop::WorkPanel, 1, 1},        {IntoTown::FromAShift, IntoShop::ShopButton, 0, 1},
      {IntoTown::FromTheShopsHome, IntoShop::WorkPanel, 90, 1},  {IntoTown::FromTheMenu, IntoShop::ShopButton, 12, 7},
      {IntoTown::FromAShift, IntoShop::WorkPanel, 1, 29},
  };
  int shifts = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "into the town " << static_cast<int>(c.town) << ", into the shop "
                                      << static_cast<int>(c.shop) << ", taps " << c.gap << " frames apart, Back every "
                                      << c.backEvery);
    SaveAt(kDeliveriesRun);
    SavedState::WriteTutorialFlag(world->store, "Torvan");
    world->store.Save();
    // A shift is served and paid: `served` orders, then the day ended from the pause panel.
    auto shift = [&](int served) {
      ASSERT_TRUE(In("Torvan"));
      auto* clock = ShiftClock(*world);
      ASSERT_NE(clock, nullptr);
      // It started full when the shop opened and has counted every moment since: nothing paused the
      // shift.
      EXPECT_NEAR(clock->timeValue, 120 - (world->time.realtime - loadedAt), 1e-3) << "the clock starts full";
      EXPECT_TRUE(clock->isCounting);
      StepSeconds(1);
      for (int i = 0; i < served; ++i) {
        Tap("Shelves/" + MarketManager::Instance->wantedItems[0]->gameObject()->name());
        StepSeconds(0.5);
      }
      EXPECT_NEAR(clock->timeValue, 120 - (world->time.realtime - loadedAt), 1e-3) << "and it counts on";
      EXPECT_TRUE(clock->isCounting);
      EXPECT_FALSE(clock->gameOver_Page->resultShown()) << "the day is not over";
      const int wallet = CoinManager::Coins(world->store);
      Tap("Canvas/Hud/PauseButton");
      Tap("Canvas/PausePanel/EndDayButton");
      ASSERT_TRUE(clock->gameOver_Page->resultShown());
      EXPECT_EQ(world->Find("Canvas/ResultPage/Earned/Count")->GetComponent<engine::Text>()->text,
                PersianNumber(10 * served));
      EXPECT_EQ(CoinManager::Coins(world->store), wallet + 10 * served) << "paid what was served";
      ++shifts;
    };
    auto intoShop = [&] {
      if (c.shop == IntoShop::ShopButton) {
        KEEP_ON(Leave("UI/Controls/Top/ShopButton", c.gap, "Torvan", c.backEvery));
      } else {
        auto* shop = world->Find("Buildings/GroceryShop/WorkPoint");
        Player()->transform().SetPosition({22, -5.74f, 0});
        StepSeconds(2);
        engine::Vec2 at = ScreenOf({20.0f, -5.74f + 4.2f, 0});
        ASSERT_EQ(world->HitTestWorld(at), shop);
        Tap(at);
        StepSeconds(1);
        KEEP_ON(Leave("UI/WorkPanel/GoButton", c.gap, "Torvan", c.backEvery));
      }
    };
    auto menuToTown = [&] {
      StepSeconds(0.5);
      Tap("MenuCanvas/PlayButton");
      KEEP_ON(Leave("MenuCanvas/EpisodeSection/EpisodeOneButton", c.gap, "GamePlay", c.backEvery));
    };
    // Into the town.
    ASSERT_TRUE(world->LoadSceneNow("Core").empty());
    KEEP_ON(WaitFor("Menu"));
    KEEP_ON(menuToTown());
    if (c.town == IntoTown::FromTheMenu) {
      Tap("UI/Controls/Top/PauseButton");
      KEEP_ON(Leave("UI/PausePanel/MenuButton", c.gap, "Menu", c.backEvery));
      KEEP_ON(menuToTown());
    } else if (c.town == IntoTown::FromAShift) {
      KEEP_ON(intoShop());
      KEEP_ON(shift(1));
      KEEP_ON(Leave("Canvas/ResultPage/ReturnButton", c.gap, "GamePlay", c.backEvery));
    } else if (c.town == IntoTown::FromTheShopsHome) {
      KEEP_ON(intoShop());
      Tap("Canvas/Hud/PauseButton");
      const size_t before = loaded.size();
      DoubleTap("Canvas/PausePanel/HomeButton", c.gap);  // straight to the menu, no fade
      KEEP_ON(WaitFor("Menu"));
      Step(2);
      ASSERT_EQ(loaded.size(), before + 1) << "one load of the menu";
      KEEP_ON(menuToTown());
    }
    // Into the shop, and a shift there.
    KEEP_ON(intoShop());
    KEEP_ON(shift(3));
    Restart();
  }
  EXPECT_EQ(shifts, 17);
}
