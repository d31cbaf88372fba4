// The world and the on-screen layer drawn offscreen, judged from the pixels.

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/physics.h"
#include "engine/sdl/offscreen.h"
#include "test_world.h"

namespace kavel_sdl_test {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

const Color kSky{0.2f, 0.4f, 0.8f, 1};
const Rgb kSkyRgb{51, 102, 204};
const Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0}, kBlack{0, 0, 0}, kMagenta{255, 0, 255};

class WorldDrawing : public SdlWorldTest {
 protected:
  // 960x540: 16:9, the reference layer is the whole frame, half a reference pixel per pixel; a camera with
  // orthographicSize 5 shows 10 world units across 540 pixels (54 pixels a unit).
  void Open(int width = 960, int height = 540) {
    std::string error;
    renderer = engine::sdl::OffscreenRenderer::Create(world->assetsDir(), width, height, error);
    ASSERT_NE(renderer, nullptr) << error;
  }
  void SetUp() override {
    Open();
    camera = AddCamera(kSky);
  }
  GameObject* AddShape(const char* name, Vec3 at, Color color, int order = 0,
                       engine::ShapeRenderer::Shape shape = engine::ShapeRenderer::Shape::Rect) {
    auto* o = world->CreateObject(name);
    o->transform().localPosition = at;
    auto* s = o->AddComponent<engine::ShapeRenderer>();
    s->color = color;
    s->sortingOrder = order;
    s->shape = shape;
    s->size = {2, 2};
    return o;
  }
  engine::SpriteRenderer* AddSprite(const char* image, Vec3 at) {
    auto* o = world->CreateObject("Sprite");
    o->transform().localPosition = at;
    auto* s = o->AddComponent<engine::SpriteRenderer>();
    s->image.name = image;
    s->size = {4, 2};
    return s;
  }
  const SDL_Surface& Draw() { return renderer->Render(*world); }

  std::unique_ptr<engine::sdl::OffscreenRenderer> renderer;
  engine::Camera* camera = nullptr;
};

TEST_F(WorldDrawing, CameraBackgroundFillsAFrameOfAnyShape) {
  Open(500, 500);  // square: the layer is heightened, the view keeps its height (10 units, 50 px a unit)
  AddShape("Centre", {0, 0, 0}, {1, 0, 0, 1});
  const SDL_Surface& f = Draw();
  EXPECT_LE(Difference(f, 250, 2, kSkyRgb), 2) << "top edge: no bar";
  EXPECT_LE(Difference(f, 250, 497, kSkyRgb), 2) << "bottom edge: no bar";
  EXPECT_LE(Difference(f, 2, 250, kSkyRgb), 2) << "left edge";
  EXPECT_LE(Difference(f, 250, 250, kRed), 2) << "a world object at the camera's centre";
  EXPECT_LE(Difference(f, 250 + 45, 250, kRed), 2) << "2 units wide: 100 px";
  EXPECT_LE(Difference(f, 250 + 55, 250, kSkyRgb), 2);
}

TEST_F(WorldDrawing, SortingOrderThenFartherZFirst) {
  struct Case {
    const char* what;
    int orderA;
    float zA;
    int orderB;
    float zB;
    Rgb top;  // A is red, B is blue; both cover the centre
  };
  const Case cases[] = {
      {"higher sorting order on top", 1, 0, 0, 0, kRed},
      {"higher sorting order wins over z", 1, 5, 0, -5, kRed},
      {"same order: nearer z on top", 0, 5, 0, 1, kBlue},
      {"same order and z: later on top", 0, 0, 0, 0, kBlue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* a = AddShape("A", {0, 0, c.zA}, {1, 0, 0, 1}, c.orderA);
    GameObject* b = AddShape("B", {0.5f, 0, c.zB}, {0, 0, 1, 1}, c.orderB);
    EXPECT_LE(Difference(Draw(), 480 + 20, 270, c.top), 2);
    world->Destroy(a);
    world->Destroy(b);
    world->Frame(0, {});
  }
}

TEST_F(WorldDrawing, HiddenObjectsAreNotDrawn) {
  GameObject* parent = world->CreateObject("Parent");
  GameObject* child = AddShape("Child", {0, 0, 0}, {1, 0, 0, 1});
  child->SetParent(parent);
  parent->SetActive(false);
  EXPECT_LE(Difference(Draw(), 480, 270, kSkyRgb), 2);
}

TEST_F(WorldDrawing, ShapesCoverTheirSizeInWorldUnits) {
  // 2x2 units at the centre: 108x108 pixels. A circle leaves the corners of its box empty.
  AddShape("Square", {-3, 0, 0}, {1, 0, 0, 1});
  AddShape("Circle", {3, 0, 0}, {0, 1, 0, 1}, 0, engine::ShapeRenderer::Shape::Circle);
  const SDL_Surface& f = Draw();
  Ink square = FindInk(f, {0, 0, 480, 540}, kSkyRgb);
  EXPECT_NEAR(square.right - square.left + 1, 108, 2);
  EXPECT_NEAR(square.bottom - square.top + 1, 108, 2);
  EXPECT_NEAR((square.left + square.right) / 2.0, 480 - 3 * 54, 2);
  EXPECT_LE(Difference(f, 480 + 3 * 54, 270, kGreen), 2);
  EXPECT_LE(Difference(f, 480 + 3 * 54 - 50, 270 - 50, kSkyRgb), 2) << "outside the circle";
}

TEST_F(WorldDrawing, SpritesFaceWhereTheirObjectFaces) {
  // The image is red on its left half and blue on its right.
  struct Case {
    const char* what;
    bool flipX;
    float rotationY;
    float scaleX;
    Rgb left;
  };
  const Case cases[] = {
      {"as drawn", false, 0, 1, kRed},
      {"flipped", true, 0, 1, kBlue},
      {"turned to face left", false, 180, 1, kBlue},
      {"flipped and turned", true, 180, 1, kRed},
      {"negative scale", false, 0, -1, kBlue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* s = AddSprite("halves", {0, 0, 0});
    s->flipX = c.flipX;
    s->transform().localRotationY = c.rotationY;
    s->transform().localScale = {c.scaleX, 1, 1};
    const SDL_Surface& f = Draw();
    EXPECT_LE(Difference(f, 480 - 54, 270, c.left), 8);
    EXPECT_LE(Difference(f, 480 + 54, 270, c.left.r ? kBlue : kRed), 8);
    world->Destroy(s->gameObject());
    world->Frame(0, {});
  }
}

TEST_F(WorldDrawing, ParallaxOneStaysWithTheCamera) {
  camera->transform().localPosition = {4, 0, -10};
  auto* still = AddSprite("halves", {0, 0, 0});
  still->parallax = 1;
  const SDL_Surface& f = Draw();
  EXPECT_LE(Difference(f, 480 - 54, 270, kRed), 8) << "drawn around the screen centre";
  EXPECT_LE(Difference(f, 480 + 54, 270, kBlue), 8);
}

TEST_F(WorldDrawing, MissingImageShowsACheckerAndIsLoggedOnce) {
  engine::LogCapture log;
  AddSprite("no_such_image", {0, 0, 0});
  for (int i = 0; i < 5; ++i) Draw();
  const SDL_Surface& f = Draw();
  Ink magenta = FindInk(f, {480 - 108, 270 - 54, 216, 108}, kMagenta, 30);
  EXPECT_LT(magenta.pixels, 216 * 108 * 3 / 4) << "both colours of the checker";
  EXPECT_GT(magenta.pixels, 216 * 108 / 4);
  int lines = 0;
  for (const auto& l : log.Lines()) lines += l.text.find("no_such_image") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST_F(WorldDrawing, ImagesAreDecodedOnScreenLetGoOfOffItAndDecodedAgainTheSame) {
  auto& images = renderer->drawer().images();
  engine::SpriteRenderer* sprite = AddSprite("halves", {40, 0, 0});
  for (int i = 0; i < 3; ++i) Draw();
  EXPECT_EQ(images.decodes(), 0u) << "off screen: not decoded";
  sprite->transform().localPosition = {0, 0, 0};
  auto first = engine::sdl::SurfacePtr(SDL_DuplicateSurface(const_cast<SDL_Surface*>(&Draw())));
  EXPECT_EQ(images.decodes(), 1u);
  EXPECT_TRUE(images.Holds("halves"));
  // Away for longer than the cache keeps what is not drawn.
  sprite->transform().localPosition = {40, 0, 0};
  for (uint64_t i = 0; i < engine::sdl::ImageCache::kKeepFrames + 61; ++i) {
    Draw();
    if (i == engine::sdl::ImageCache::kSourceFrames + 1) {
      EXPECT_EQ(images.cachedImages(), 1u) << "the decoded source goes first; the drawn-size copy stays";
    }
  }
  EXPECT_FALSE(images.Holds("halves"));
  EXPECT_EQ(images.bytesHeld(), 0u);
  sprite->transform().localPosition = {0, 0, 0};
  const SDL_Surface& again = Draw();
  EXPECT_EQ(images.decodes(), 2u) << "decoded again when it comes back";
  int differ = 0;
  for (int y = 0; y < again.h; ++y)
    for (int x = 0; x < again.w; ++x) differ += PixelAt(again, x, y) != PixelAt(*first, x, y);
  EXPECT_EQ(differ, 0) << "and drawn the same";
}

TEST_F(WorldDrawing, AnImageDrawnFromTexturesMuchSmallerThanItIsKeptHalvedNotWhole) {
  auto& images = renderer->drawer().images();
  auto size = [](SDL_Texture* t) {
    int w = 0, h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    return std::pair{w, h};
  };
  // "halves" is 40x20.
  SDL_Texture* small = images.GetForSize("halves", 10, 5);
  EXPECT_EQ(size(small), (std::pair{10, 5})) << "halved twice: the last halving not smaller than drawn";
  EXPECT_EQ(images.GetForSize("halves", 9, 4), small) << "one copy for the sizes it serves";
  EXPECT_EQ(size(images.GetForSize("halves", 30, 15)), (std::pair{40, 20})) << "not twice as large: the whole";
  EXPECT_EQ(size(images.GetForSize("halves", 19, 30)), (std::pair{40, 20})) << "twice as large one way only";
}

TEST_F(WorldDrawing, ABrokenImageIsNamedWithItsFileWhenItFirstComesOnScreen) {
  engine::LogCapture log;
  engine::SpriteRenderer* sprite = AddSprite("broken", {-40, 0, 0});
  for (int i = 0; i < 3; ++i) Draw();
  EXPECT_TRUE(log.Lines().empty()) << "not looked at while off screen";
  sprite->transform().localPosition = {0, 0, 0};
  for (int i = 0; i < 3; ++i) Draw();
  const std::string file = (world->assetsDir() / "images" / "broken.png").lexically_normal().string();
  int lines = 0;
  for (const auto& l : log.Lines()) lines += l.text.find(file) != std::string::npos;
  EXPECT_EQ(lines, 1) << "one error line naming " << file;
  EXPECT_TRUE(renderer->drawer().images().IsMissing("broken"));
}

// ---- the on-screen layer ------------------------------------------------------------------------

TEST_F(WorldDrawing, LaterWidgetsDrawOverEarlierOnesAndCanvasesBySortingOrder) {
  GameObject* high = AddCanvas(5);
  GameObject* low = AddCanvas(0);
  auto panel = [&](GameObject* parent, Color c) {
    auto* p = AddWidget(parent, "Panel", {800, 400, 320, 280})->AddComponent<engine::Panel>();
    p->color = c;
    p->cornerRadius = 0;
  };
  panel(low, {1, 0, 0, 1});
  panel(high, {0, 1, 0, 1});
  panel(low, {0, 0, 1, 1});  // over the red one, under the higher canvas
  EXPECT_LE(Difference(Draw(), 480, 270, kGreen), 2);
}

TEST_F(WorldDrawing, PanelBorderSurroundsASeeThroughFill) {
  GameObject* canvas = AddCanvas();
  // Reference pixels are half pixels here: the 20-unit border is 10 pixels wide.
  auto* panel = AddWidget(canvas, "Panel", {400, 200, 1000, 600})->AddComponent<engine::Panel>();
  panel->color = {1, 0, 0, 0.5f};
  panel->cornerRadius = 40;
  panel->border = {0, 0, 0, 1};
  panel->borderWidth = 20;
  const SDL_Surface& f = Draw();
  EXPECT_LE(Difference(f, 200 + 5, 270, kBlack), 2) << "left border";
  EXPECT_LE(Difference(f, 480, 100 + 5, kBlack), 2) << "top border";
  // Inside, and just inside the border: the fill over the sky, with no border under it.
  const Rgb mixed{(255 + kSkyRgb.r) / 2, kSkyRgb.g / 2, kSkyRgb.b / 2};
  EXPECT_LE(Difference(f, 480, 270, mixed), 3);
  EXPECT_LE(Difference(f, 200 + 12, 270, mixed), 3);
  EXPECT_LE(Difference(f, 200 - 3, 270, kSkyRgb), 2) << "nothing outside";
}

TEST_F(WorldDrawing, HeldButtonsDarkenAndDisabledOnesFade) {
  GameObject* canvas = AddCanvas();
  GameObject* o = AddWidget(canvas, "Button", {800, 400, 320, 280});
  auto* panel = o->AddComponent<engine::Panel>();
  panel->color = {1, 1, 1, 1};
  auto* button = o->AddComponent<engine::Button>();
  Rgb idle = RgbAt(Draw(), 480, 270);
  button->pressed = true;
  Rgb held = RgbAt(Draw(), 480, 270);
  button->pressed = false;
  button->interactable = false;
  Rgb disabled = RgbAt(Draw(), 480, 270);
  EXPECT_EQ(idle.r, 255);
  EXPECT_LT(held.r, 220);
  EXPECT_NEAR(disabled.r, (255 + kSkyRgb.r) / 2, 3) << "half see-through over the sky";
}

TEST_F(WorldDrawing, SliderAndToggleShowTheirState) {
  GameObject* canvas = AddCanvas();
  auto* slider = AddWidget(canvas, "Slider", {200, 100, 800, 80})->AddComponent<engine::Slider>();
  slider->value = 0.25f;
  auto* toggle = AddWidget(canvas, "Toggle", {1300, 100, 180, 100})->AddComponent<engine::Toggle>();
  toggle->isOn = true;
  const SDL_Surface& on = Draw();
  // Knob of the slider a quarter along (reference x 400 = pixel 200); the toggle's knob right.
  EXPECT_LE(Difference(on, 200, 70, {255, 255, 255}), 2);
  Rgb onRight = RgbAt(on, (1300 + 180 - 50) / 2, 75);
  toggle->isOn = false;
  const SDL_Surface& off = Draw();
  Rgb offRight = RgbAt(off, (1300 + 180 - 50) / 2, 75);
  EXPECT_EQ(onRight.r, 255) << "knob";
  EXPECT_LT(offRight.r, 200) << "grey track where the knob was";
}

// A body moves in fixed steps of 0.02 s; a frame drawn part way through a step shows it between
// where the last step took it from and where it took it to, while the game sees it where it is.
TEST_F(WorldDrawing, ABodyPartWayThroughAStepIsDrawnBetweenItsTwoStepPositions) {
  GameObject* o = AddShape("Body", {0, 0, 0}, {1, 0, 0, 1});
  o->GetComponent<engine::ShapeRenderer>()->size = {1, 1};  // 54 pixels square
  o->AddComponent<engine::Body2D>()->velocity = {50, 0};    // one unit a step
  auto inkCentre = [&] {
    Ink ink = FindInk(Draw(), {0, 0, 960, 540}, kSkyRgb);
    return ink.empty() ? -1.0f : static_cast<float>(ink.left + ink.right + 1) / 2;
  };
  world->Frame(0.02, {});  // one step: from 0 to 1
  ASSERT_FLOAT_EQ(o->transform().position().x, 1);
  const float from = inkCentre();  // a whole step: drawn where the step started
  EXPECT_NEAR(from, 480, 1);
  world->Frame(0.01, {});  // half a step, which runs no step
  ASSERT_FLOAT_EQ(o->transform().position().x, 1) << "the game's position does not move between steps";
  const float between = inkCentre();
  world->Frame(0.01, {});  // the second step: from 1 to 2
  const float to = inkCentre();
  EXPECT_NEAR(to, 480 + 54, 1);
  EXPECT_GT(between, from + 10);
  EXPECT_LT(between, to - 10);
  EXPECT_NEAR(between, (from + to) / 2, 2);
  // Moved by the game itself after the step: drawn where it is.
  o->transform().localPosition = {-3, 0, 0};
  EXPECT_NEAR(inkCentre(), 480 - 3 * 54, 1);
}

// The camera moves in steps too, and what it shows moves with it.
TEST_F(WorldDrawing, ACameraPartWayThroughAStepDrawsFromBetweenItsStepPositions) {
  GameObject* o = AddShape("Still", {0, 0, 0}, {1, 0, 0, 1});
  o->GetComponent<engine::ShapeRenderer>()->size = {1, 1};
  camera->gameObject()->AddComponent<engine::Body2D>()->velocity = {50, 0};
  auto inkCentre = [&] {
    Ink ink = FindInk(Draw(), {0, 0, 960, 540}, kSkyRgb);
    return static_cast<float>(ink.left + ink.right + 1) / 2;
  };
  world->Frame(0.02, {});
  const float from = inkCentre();
  world->Frame(0.01, {});
  const float between = inkCentre();
  world->Frame(0.01, {});
  const float to = inkCentre();
  EXPECT_NEAR(from - to, 54, 1);
  EXPECT_NEAR(between, (from + to) / 2, 2);
}

// Drawing only what changed: an unchanged frame is not drawn again, a changed one only around
// the change, and the pixels are those of a frame drawn whole.
TEST_F(WorldDrawing, OnlyWhatChangedIsDrawnAgain) {
  GameObject* a = AddShape("A", {-3, 0, 0}, {1, 0, 0, 1});
  AddShape("B", {3, 0, 0}, {0, 0, 1, 1}, 0, engine::ShapeRenderer::Shape::Circle);
  std::string error;
  auto whole = engine::sdl::OffscreenRenderer::Create(world->assetsDir(), 960, 540, error);
  ASSERT_NE(whole, nullptr) << error;
  whole->drawer().SetDrawOnlyChanges(false);
  auto same = [&] {
    const SDL_Surface& f = Draw();
    const SDL_Surface& g = whole->Render(*world);
    for (int y = 0; y < f.h; ++y)
      for (int x = 0; x < f.w; ++x)
        if (PixelAt(f, x, y) != PixelAt(g, x, y)) return false;
    return true;
  };
  EXPECT_TRUE(same());
  EXPECT_EQ(renderer->drawer().pixelsDrawn(), 960 * 540) << "the first frame is drawn whole";
  EXPECT_TRUE(same());
  EXPECT_EQ(renderer->drawer().pixelsDrawn(), 0) << "nothing changed";
  a->GetComponent<engine::ShapeRenderer>()->color = {0, 1, 0, 1};
  EXPECT_TRUE(same()) << "recoloured";
  EXPECT_GT(renderer->drawer().pixelsDrawn(), 0);
  EXPECT_LT(renderer->drawer().pixelsDrawn(), 960 * 540 / 4) << "only around the change";
  a->transform().localPosition = {-1, 1, 0};
  EXPECT_TRUE(same()) << "moved";
  a->SetActive(false);
  EXPECT_TRUE(same()) << "hidden";
  a->SetActive(true);
  EXPECT_TRUE(same()) << "shown";
  renderer->drawer().Invalidate();
  EXPECT_TRUE(same());
  EXPECT_EQ(renderer->drawer().pixelsDrawn(), 960 * 540) << "drawn whole once the output is not the last frame";
}

}  // namespace
}  // namespace kavel_sdl_test
