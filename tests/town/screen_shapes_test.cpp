// The town and the shop on screens that are not 16:9: a 20:9 phone with a cutout on the left and a
// 4:3 tablet. The picture fills the safe area (the camera's background, magenta here, never shows:
// no bars and nothing past the street's ends), every control lies inside the safe area, and taps
// given in window pixels through the window's input path reach the controls.

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "engine/render.h"
#include "engine/sdl/input_events.h"
#include "engine/sdl/offscreen.h"
#include "engine/widgets.h"
#include "tests/town/town_fixture.h"

namespace {

using engine::Rect;
using engine::Vec2;

struct Shape {
  const char* name;
  int width, height;
  engine::sdl::SafeInsets safe;
};

const Shape kShapes[] = {
    {"Phone20x9WithCutout", 2400, 1080, {130, 0, 0, 0}},
    {"Tablet4x3", 1440, 1080, {}},
};

const engine::Color kMagenta{1, 0, 1, 1};

struct Rgb {
  int r, g, b;
  bool Black() const { return r == 0 && g == 0 && b == 0; }
  bool Magenta() const { return r == 255 && g == 0 && b == 255; }
};
Rgb RgbAt(const SDL_Surface& s, int x, int y) {
  const Uint32 p = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) + y * s.pitch)[x];
  return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)};
}

class ScreenShapes : public TownTest, public ::testing::WithParamInterface<Shape> {
 protected:
  void SetUp() override {
    engine::Log::SetQuiet(true);
    const Shape& s = GetParam();
    std::string error;
    renderer = engine::sdl::OffscreenRenderer::Create(KAVEL_ASSETS_OUT, s.width, s.height, error);
    ASSERT_NE(renderer, nullptr) << error;
    renderer->drawer().SetSafeInsets(s.safe);
    input.SetWindowSize(s.width, s.height);
    input.SetSafeInsets(s.safe);
    safe = {s.safe.left, s.safe.top, s.width - s.safe.left - s.safe.right, s.height - s.safe.top - s.safe.bottom};
  }
  // Opens a scene on this screen, as the window does: the world knows the screen's shape first.
  void Open(const char* scene) {
    world->screen = input.fit().layer;
    auto errors = world->LoadSceneNow(scene);
    ASSERT_TRUE(errors.empty()) << errors.front().Text();
    Step();
    // What no art covers shows in magenta.
    if (auto* cam = world->ActiveCamera()) cam->background = kMagenta;
  }
  const SDL_Surface& Draw() { return renderer->Render(*world); }

  // The mouse pressed and let go at a window pixel, through the window's own event translation.
  void Mouse(Uint32 type, Vec2 pixel) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<Sint32>(pixel.x);
    e.button.y = static_cast<Sint32>(pixel.y);
    std::vector<engine::InputEvent> events;
    input.Translate(e, events);
    world->Frame(kFrame, events);
  }
  void TapWindow(Vec2 pixel) {
    Mouse(SDL_MOUSEBUTTONDOWN, pixel);
    Mouse(SDL_MOUSEBUTTONUP, pixel);
  }
  Rect WindowRectOf(const engine::GameObject* o) {
    return engine::sdl::ReferenceToWindow(input.fit(), engine::ScreenRect(o));
  }
  Vec2 WindowCentreOf(const char* path) {
    engine::GameObject* o = world->Find(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? WindowRectOf(o).Center() : Vec2{};
  }

  // Every shown control lies inside the safe area, to half a pixel.
  void ExpectControlsInsideTheSafeArea(const char* when) {
    int controls = 0;
    for (auto* s : world->FindAll<engine::Selectable>()) {
      if (!s->gameObject()->activeInHierarchy() || !engine::CanvasOf(s->gameObject())) continue;
      ++controls;
      Rect r = WindowRectOf(s->gameObject());
      EXPECT_TRUE(r.x >= safe.x - 0.5f && r.y >= safe.y - 0.5f && r.x + r.w <= safe.x + safe.w + 0.5f &&
                  r.y + r.h <= safe.y + safe.h + 0.5f)
          << when << ": " << s->gameObject()->name() << " at " << r.x << "," << r.y << " " << r.w << "x" << r.h;
    }
    EXPECT_GT(controls, 0) << when;
  }
  // No pixel of the safe area shows the camera's background, and the cutout stays black.
  void ExpectArtEverywhere(const char* when) {
    const SDL_Surface& f = Draw();
    int bare = 0, inCutout = 0;
    for (int y = 0; y < f.h; y += 2)
      for (int x = 0; x < f.w; x += 2) {
        const Rgb c = RgbAt(f, x, y);
        if (safe.Contains({static_cast<float>(x), static_cast<float>(y)})) {
          bare += c.Magenta() ? 1 : 0;
        } else {
          inCutout += c.Black() ? 0 : 1;
        }
      }
    EXPECT_EQ(bare, 0) << when << ": pixels where no art is drawn";
    EXPECT_EQ(inCutout, 0) << when << ": pixels drawn in the cutout";
    // The safe area's edges are drawn: no bars.
    const int left = static_cast<int>(safe.x), right = static_cast<int>(safe.x + safe.w) - 1;
    for (int y = 0; y < f.h; y += 9) {
      const Rgb a = RgbAt(f, left, y), b = RgbAt(f, right, y);
      EXPECT_TRUE(!a.Black() && !b.Black()) << when << ": a side is black at y " << y;
    }
    for (int x = left; x <= right; x += 9) {
      const Rgb a = RgbAt(f, x, 0), b = RgbAt(f, x, f.h - 1);
      EXPECT_TRUE(!a.Black() && !b.Black()) << when << ": the top or bottom is black at x " << x;
    }
  }
  // Each far layer of the street covers the whole view where the camera stands.
  void ExpectFarLayersCoverTheView(const char* when) {
    auto* cam = Town()->mainCamera.get();
    const float camX = cam->transform().position().x, left = cam->GetLeft().x, right = cam->GetRight().x;
    for (const char* layer : {"Clouds", "Mountains", "City", "Trees"}) {
      std::vector<std::pair<float, float>> spans;
      for (const engine::GameObject* tile : world->Find(layer)->children()) {
        const auto* s = tile->GetComponent<engine::SpriteRenderer>();
        const float x = tile->transform().position().x + camX * s->parallax;
        spans.emplace_back(x - s->size.x / 2, x + s->size.x / 2);
      }
      std::sort(spans.begin(), spans.end());
      float covered = left;
      for (auto [a, b] : spans)
        if (a <= covered) covered = std::max(covered, b);
      EXPECT_GE(covered, right) << when << ": " << layer << " ends inside the view";
    }
  }

  std::unique_ptr<engine::sdl::OffscreenRenderer> renderer;
  engine::sdl::EventTranslator input;
  Rect safe;
};

TEST_P(ScreenShapes, TheStreetFillsTheScreenAndTheCameraStaysOnItToBothEnds) {
  SaveAt(5);
  Open("GamePlay");
  ExpectArtEverywhere("where the game starts");
  auto* cam = Town()->mainCamera.get();
  EXPECT_NEAR(cam->_height, 10, 1e-3) << "the street keeps its height on every shape";
  EXPECT_NEAR(cam->_width / cam->_height, safe.w / safe.h, 1e-3) << "and is as wide as the screen";
  struct End {
    const char* button;
    float start;  // where the player is put, some way from the end
  };
  const End ends[] = {{"UI/Controls/Bottom/Movement/LeftButton", Player()->_leftPlayer + 20},
                      {"UI/Controls/Bottom/Movement/RightButton", Player()->_rightPlayer - 20}};
  for (const End& end : ends) {
    SCOPED_TRACE(end.button);
    Player()->transform().SetPosition({end.start, -5.74f, 0});
    cam->FixPos();
    // The walk button held by the mouse, pressed where the window shows it.
    const Vec2 at = WindowCentreOf(end.button);
    Mouse(SDL_MOUSEBUTTONDOWN, at);
    const float from = PlayerX();
    for (int i = 0; i < 60 * 9; ++i) {
      Step();
      ASSERT_GE(cam->GetLeft().x, cam->_leftLimit - 1e-3f) << "frame " << i;
      ASSERT_LE(cam->GetRight().x, cam->_rightLimit + 1e-3f) << "frame " << i;
    }
    Mouse(SDL_MOUSEBUTTONUP, at);
    EXPECT_GT(std::abs(PlayerX() - from), 15) << "the walk button walked";
    StepSeconds(3);
    EXPECT_TRUE(std::abs(cam->GetLeft().x - cam->_leftLimit) < 1e-2f ||
                std::abs(cam->GetRight().x - cam->_rightLimit) < 1e-2f)
        << "the camera stands at the street's end";
    ExpectArtEverywhere("at the street's end");
    ExpectFarLayersCoverTheView("at the street's end");
  }
}

TEST_P(ScreenShapes, TownControlsLieInTheSafeAreaAtItsEdgesAndAnswerTaps) {
  SaveAt(5);
  Open("GamePlay");
  ExpectControlsInsideTheSafeArea("the street");
  // Anchored to the screen's edges: the pause button at the top left, the coins at the top right,
  // the walk buttons at the bottom left, the quest title centred.
  const Rect pause = WindowRectOf(world->Find("UI/Controls/Top/PauseButton"));
  const Rect coins = WindowRectOf(world->Find("UI/Controls/Top/CoinDisplay"));
  const Rect left = WindowRectOf(world->Find("UI/Controls/Bottom/Movement/LeftButton"));
  const Rect title = WindowRectOf(world->Find("UI/Controls/Top/QuestTitle"));
  const float k = input.fit().scale;
  EXPECT_NEAR(pause.x, safe.x + 30 * k, 1);
  EXPECT_NEAR(pause.y, safe.y + 30 * k, 1);
  EXPECT_NEAR(coins.x + coins.w, safe.x + safe.w - 30 * k, 1);
  EXPECT_NEAR(left.y + left.h, safe.y + safe.h - (40 + 20) * k, 1);
  EXPECT_NEAR(left.x, safe.x + 40 * k, 1);
  EXPECT_NEAR(title.Center().x, safe.Center().x, 1);

  TapWindow(WindowCentreOf("UI/Controls/Top/PauseButton"));
  ASSERT_TRUE(world->Find("UI/PausePanel")->activeInHierarchy()) << "the pause button answered";
  const Rect panel = WindowRectOf(world->Find("UI/PausePanel"));
  EXPECT_NEAR(panel.Center().x, safe.Center().x, 1) << "the panel is centred";
  EXPECT_NEAR(panel.Center().y, safe.Center().y, 1);
  ExpectControlsInsideTheSafeArea("paused");
  TapWindow(WindowCentreOf("UI/PausePanel/ResumeButton"));
  EXPECT_FALSE(world->Find("UI/PausePanel")->activeInHierarchy()) << "resumed";
}

TEST_P(ScreenShapes, TheShopFillsTheScreenWithItsControlsInTheSafeArea) {
  SaveAt(5);
  Open("Torvan");
  ExpectArtEverywhere("the shop");
  StepSeconds(1.2);
  ASSERT_TRUE(world->Find("Canvas/TutorialPanel")->activeInHierarchy()) << "a first shift opens with the tutorial";
  ExpectControlsInsideTheSafeArea("the tutorial");
  TapWindow(WindowCentreOf("Canvas/TutorialPanel/OkButton"));
  ASSERT_FALSE(world->Find("Canvas/TutorialPanel")->activeInHierarchy()) << "the tutorial's button answered";
  StepSeconds(1);
  ExpectControlsInsideTheSafeArea("the shift");
  // The order cards stay over the shelf, in the middle of the screen, and the whole room shows.
  const Rect middle = WindowRectOf(world->Find("Canvas/CustomersPanel/Box1"));
  EXPECT_NEAR(middle.Center().x, safe.Center().x, 1);
  for (const char* hud : {"Canvas/Hud/Clock", "Canvas/Hud/Coins", "Canvas/Hud/PauseButton",
                          "Canvas/CustomersPanel/Box0", "Canvas/CustomersPanel/Box2"}) {
    const Rect r = WindowRectOf(world->Find(hud));
    EXPECT_TRUE(safe.Contains({r.x, r.y}) && safe.Contains({r.x + r.w, r.y + r.h})) << hud;
  }
  auto* cam = world->ActiveCamera();
  EXPECT_GE(cam->HalfWidth(), 9.6f - 1e-3f) << "the shelf's whole width shows";
  EXPECT_GE(cam->HalfHeight(), 5.4f - 1e-3f) << "and its whole height";
  TapWindow(WindowCentreOf("Canvas/Hud/PauseButton"));
  EXPECT_TRUE(world->Find("Canvas/PausePanel")->activeInHierarchy()) << "the pause button answered";
  ExpectControlsInsideTheSafeArea("paused");
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenShapes, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
