// The world and the on-screen layer drawn offscreen, judged from the pixels.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/physics.h"
#include "engine/sdl/image_cache.h"
#include "engine/sdl/offscreen.h"
#include "engine/sdl/tests/gpu_drivers.h"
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
  // What the occlusion tests move an image over: a see-through circle, a picture of an opaque and
  // a soft half, and on the on-screen layer a see-through panel and a picture. Gives the moving
  // image (over everything of the world) and the layer's picture.
  std::pair<engine::SpriteRenderer*, engine::Image*> AddAnImageOverPicturesAndShapes() {
    AddShape("Behind", {1, 0.5f, 0}, {0.9f, 0.6f, 0.1f, 0.7f}, -2, engine::ShapeRenderer::Shape::Circle);
    engine::SpriteRenderer* lower = AddSprite("halves", {-0.5f, 0, 0});
    lower->sortingOrder = -1;
    lower->size = {7.3f, 4.1f};
    engine::SpriteRenderer* top = AddSprite("soft", {0, 0, 0});
    GameObject* canvas = AddCanvas();
    GameObject* panel = AddWidget(canvas, "Panel", {100, 600, 700, 300});
    panel->AddComponent<engine::Panel>()->color = {0.2f, 0.8f, 0.3f, 0.6f};
    auto* picture = AddWidget(canvas, "Picture", {250, 650, 517, 389})->AddComponent<engine::Image>();
    picture->image.name = "soft";
    return {top, picture};
  }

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

// Drawing everything (as a GPU renderer always does) goes through the scaled-texture copies that
// drawing only what changed in software leaves to images it cannot size, such as a missing one:
// both ways give the same pixels, the placeholder included, unmirrored and mirrored.
TEST_F(WorldDrawing, DrawingEverythingCopiesScaledTexturesAsDrawingOnlyChangesDoes) {
  AddSprite("no_such_image", {-2.5f, 0, 0});
  AddSprite("no_such_image", {2.5f, 0, 0})->flipX = true;
  auto changes = engine::sdl::SurfacePtr(SDL_DuplicateSurface(const_cast<SDL_Surface*>(&Draw())));
  renderer->drawer().SetDrawOnlyChanges(false);
  const SDL_Surface& whole = Draw();
  ASSERT_EQ(whole.w, changes->w);
  int differ = 0;
  for (int y = 0; y < whole.h; ++y)
    for (int x = 0; x < whole.w; ++x) differ += PixelAt(whole, x, y) != PixelAt(*changes, x, y);
  EXPECT_EQ(differ, 0);
  for (float x : {-2.5f, 2.5f})
    EXPECT_GT(FindInk(whole, {480 + x * 54 - 108, 270 - 54, 216, 108}, kMagenta, 30).pixels,
              216 * 108 / 4)
        << "the placeholder at " << x;
}

// A layer much wider than the screen, showing at the screen's edge, keeps only what shows of its
// drawn-size copy (with a margin): the pixels are those of the whole copy, as a renderer that
// holds the whole copy draws them, frame by frame as the layer comes in, mirrored or not, and at
// both ends of a layer at once.
TEST_F(WorldDrawing, AWideLayerAtTheScreensEdgeKeepsWhatShowsWithTheWholeCopysPixels) {
  // "halves" (red, then blue) 80 units wide: 4320x108 pixels, 28% of it on screen at most.
  constexpr int kW = 80 * 54, kH = 2 * 54;
  constexpr size_t kWholeBytes = size_t{kW} * kH * 4;
  struct Case {
    const char* what;
    std::vector<float> centres;  // of the layer's pieces, in units
    bool flip;
    float step;  // units the layer moves right each frame
  };
  const Case cases[] = {
      {"its middle at the left edge", {-7.4f}, false, 0},
      {"mirrored", {-7.4f}, true, 0},
      {"both ends showing, mirrored", {-47.4f, 47.4f}, true, 0},
      {"coming in from the left", {-47.4f}, false, 1.5f},
      {"coming in from the right, mirrored", {47.4f}, true, -1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open();  // a new renderer, holding nothing yet
    std::string error;
    auto whole = engine::sdl::OffscreenRenderer::Create(world->assetsDir(), 960, 540, error);
    ASSERT_NE(whole, nullptr) << error;
    // Held whole before the first frame: drawn from the whole copy throughout.
    ASSERT_NE(whole->drawer().images().GetSized("halves", kW, kH, c.flip), nullptr);
    std::vector<engine::SpriteRenderer*> pieces;
    for (float x : c.centres) {
      pieces.push_back(AddSprite("halves", {x, 0, 0}));
      pieces.back()->size = {80, 2};
      pieces.back()->flipX = c.flip;
    }
    const int frames = c.step == 0 ? static_cast<int>(engine::sdl::ImageCache::kSourceFrames) + 2 : 30;
    for (int i = 0; i < frames; ++i) {
      for (auto* p : pieces) p->transform().localPosition.x += c.step;
      const SDL_Surface& part = Draw();
      const SDL_Surface& all = whole->Render(*world);
      int differ = 0;
      for (int y = 0; y < part.h; ++y)
        for (int x = 0; x < part.w; ++x) differ += PixelAt(part, x, y) != PixelAt(all, x, y);
      ASSERT_EQ(differ, 0) << "frame " << i;
    }
    if (c.step == 0) {
      // The decoded source has gone by now: what is held is the copy's parts.
      EXPECT_LT(renderer->drawer().images().bytesHeld(), kWholeBytes / 2);
      EXPECT_EQ(renderer->drawer().images().cachedImages(), c.centres.size()) << "a part for each end";
    }
    for (auto* p : pieces) p->gameObject()->SetActive(false);
  }
}

// A decoded image seen as ARGB8888 in place has the pixels SDL's conversion gives, for the
// format a PNG with alpha decodes to and for one that is converted.
TEST(ArgbImages, SeenInPlaceOrConvertedTheyHaveTheConvertedPixels) {
  for (Uint32 format : {SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGB24, SDL_PIXELFORMAT_ARGB8888}) {
    SCOPED_TRACE(SDL_GetPixelFormatName(format));
    engine::sdl::SurfacePtr loaded(SDL_CreateRGBSurfaceWithFormat(0, 37, 11, 32, format));
    ASSERT_NE(loaded, nullptr);
    auto* bytes = static_cast<Uint8*>(loaded->pixels);
    for (int i = 0; i < loaded->h * loaded->pitch; ++i) bytes[i] = static_cast<Uint8>(i * 7919 % 251);
    engine::sdl::SurfacePtr expected(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    ASSERT_NE(expected, nullptr);
    engine::sdl::ArgbImage image = engine::sdl::ToArgb8888(std::move(loaded));
    ASSERT_NE(image.surface, nullptr);
    ASSERT_EQ(image.surface->format->format, SDL_PIXELFORMAT_ARGB8888);
    int differ = 0;
    for (int y = 0; y < expected->h; ++y)
      for (int x = 0; x < expected->w; ++x) differ += PixelAt(*image.surface, x, y) != PixelAt(*expected, x, y);
    EXPECT_EQ(differ, 0);
  }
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

// The first frame of a scene that has just come in decodes its images ahead, several at once: the
// same pixels and the same images decoded as one by one, nothing off screen decoded, and a broken
// image still named once, by the ordinary path, when it first comes on screen.
TEST_F(WorldDrawing, AScenesFirstFrameDecodesItsImagesAheadWithTheSamePixels) {
  std::filesystem::create_directories(TestAssets() / "scenes");
  std::filesystem::copy_file(TestAssets() / "images" / "halves.png", TestAssets() / "images" / "elsewhere.png",
                             std::filesystem::copy_options::overwrite_existing);
  std::ofstream(TestAssets() / "scenes" / "Pictures.json") << R"({"objects": [
      {"name": "a", "position": [-2, 1, 0], "components": [{"type": "SpriteRenderer", "image": "halves", "size": [4, 2]}]},
      {"name": "b", "position": [2, -1, 0], "components": [{"type": "SpriteRenderer", "image": "soft", "size": [3, 2]}]},
      {"name": "c", "position": [0, 0, 0], "components": [{"type": "SpriteRenderer", "image": "nearly_opaque", "size": [1, 1], "sortingOrder": 2}]},
      {"name": "d", "position": [-3, -2, 0], "components": [{"type": "SpriteRenderer", "image": "broken", "size": [1, 1]}]},
      {"name": "far", "position": [40, 0, 0], "components": [{"type": "SpriteRenderer", "image": "elsewhere", "size": [2, 2]}]},
      {"name": "farther", "position": [-40, 0, 0], "components": [{"type": "SpriteRenderer", "image": "elsewhere", "size": [2, 3]}]}]})";
  ASSERT_TRUE(world->LoadSceneNow("Pictures", engine::LoadMode::Additive).empty());
  const std::string brokenFile = (world->assetsDir() / "images" / "broken.png").lexically_normal().string();
  struct Drawn {
    engine::sdl::SurfacePtr frame;
    uint64_t decodes;
    int brokenLines;
  };
  auto drawFirstFrame = [&](bool ahead) {
    Open();
    renderer->drawer().SetDecodeAhead(ahead);
    engine::LogCapture log;
    Drawn d{engine::sdl::SurfacePtr(SDL_DuplicateSurface(const_cast<SDL_Surface*>(&Draw()))),
            renderer->drawer().images().decodes(), 0};
    for (const auto& l : log.Lines()) d.brokenLines += l.text.find(brokenFile) != std::string::npos;
    return d;
  };
  const Drawn oneByOne = drawFirstFrame(false);
  const Drawn ahead = drawFirstFrame(true);
  EXPECT_GE(oneByOne.decodes, 3u) << "halves, soft and nearly_opaque are on screen";
  EXPECT_EQ(ahead.decodes, oneByOne.decodes);
  EXPECT_EQ(ahead.brokenLines, 1);
  EXPECT_EQ(oneByOne.brokenLines, 1);
  int differ = 0;
  for (int y = 0; y < ahead.frame->h; ++y)
    for (int x = 0; x < ahead.frame->w; ++x) differ += PixelAt(*ahead.frame, x, y) != PixelAt(*oneByOne.frame, x, y);
  EXPECT_EQ(differ, 0);
  for (int i = 0; i < 3; ++i) Draw();
  EXPECT_EQ(renderer->drawer().images().decodes(), oneByOne.decodes) << "what was decoded ahead is not decoded again";
  EXPECT_FALSE(renderer->drawer().images().Holds("elsewhere")) << "nothing off screen";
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

// The largest rectangle of opaque pixels, found when an image is sized: what a copy drawn over
// others hides of them.
TEST(LargestOpaqueRect, FindsTheBiggestWhollyOpaqueRectangle) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;  // '#' opaque, '+' nearly, '.' see-through
    SDL_Rect expected;
  };
  const Case cases[] = {
      {"nothing opaque", {"...", "+++"}, {0, 0, 0, 0}},
      {"all opaque", {"###", "###"}, {0, 0, 3, 2}},
      {"a soft edge round an opaque middle", {"+++++", "+###+", "+###+", "+++++"}, {1, 1, 3, 2}},
      {"a tall column beats a shorter row", {"#...", "#...", "####", "#...", "#..."}, {0, 0, 1, 5}},
      {"a hole below two whole rows", {"######", "######", "###.##"}, {0, 0, 6, 2}},
      {"the widest of several", {"##.###", "##.###", "##.###"}, {3, 0, 3, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int h = static_cast<int>(c.rows.size()), w = static_cast<int>(c.rows[0].size());
    engine::sdl::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    for (int y = 0; y < h; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < w; ++x) {
        const char p = c.rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
        row[x] = (p == '#' ? 0xFF000000u : p == '+' ? 0xFE000000u : 0u) | 0x00336699u;
      }
    }
    const SDL_Rect r = engine::sdl::LargestOpaqueRect(*s);
    EXPECT_EQ(r.w * r.h, c.expected.w * c.expected.h);
    if (c.expected.w > 0) {
      EXPECT_TRUE(SDL_RectEquals(&r, &c.expected)) << r.x << "," << r.y << " " << r.w << "x" << r.h;
    }
  }
}

// Blending a source pixel of alpha 255 gives the source's colour whatever lies under it, so what
// an opaque rectangle drawn later hides never shows and need not be drawn.
TEST_F(WorldDrawing, AnOpaquePixelBlendedGivesItsOwnColourOverAnything) {
  struct Case {
    const char* what;
    Color background;
    Color under;  // a shape under the image; alpha 0: none
  };
  const Case cases[] = {
      {"over the sky", kSky, {0, 0, 0, 0}},
      {"over black", {0, 0, 0, 1}, {0, 0, 0, 0}},
      {"over white", {1, 1, 1, 1}, {0, 0, 0, 0}},
      {"over a see-through red", kSky, {1, 0, 0, 0.5f}},
      {"over an opaque green", {0, 0, 0, 1}, {0, 1, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    camera->background = c.background;
    GameObject* under = c.under.a > 0 ? AddShape("Under", {0, 0, 0}, c.under, -1) : nullptr;
    // 16x16 pixels: the image at its own size, blended (one of its pixels is see-through).
    engine::SpriteRenderer* s = AddSprite("nearly_opaque", {0, 0, 0});
    s->size = {16 / 54.0f, 16 / 54.0f};
    const SDL_Surface& f = Draw();
    EXPECT_EQ(PixelAt(f, 480, 270) & 0xFFFFFFu, 0x0AC84Du);
    world->Destroy(s->gameObject());
    if (under) world->Destroy(under);
    world->Frame(0, {});
  }
}

// Leaving out what opaque images hide changes no pixel: an image with an opaque middle, soft
// edges and a hole, scaled, mirrored, faded and tinted, moved over a picture, a shape and the
// on-screen layer, frame by frame.
TEST_F(WorldDrawing, WhatOpaqueImagesHideIsLeftOutWithTheSamePixels) {
  std::string error;
  auto plain = engine::sdl::OffscreenRenderer::Create(world->assetsDir(), 960, 540, error);
  auto whole = engine::sdl::OffscreenRenderer::Create(world->assetsDir(), 960, 540, error);
  ASSERT_TRUE(plain && whole) << error;
  plain->drawer().SetOcclusion(false);
  whole->drawer().SetDrawOnlyChanges(false);
  auto [top, picture] = AddAnImageOverPicturesAndShapes();

  struct Case {
    const char* what;
    engine::Vec2 size;
    bool flipX;
    float scaleX;
    Color color;
  };
  const Case cases[] = {
      {"at about its size", {64 / 54.0f, 48 / 54.0f}, false, 1, {1, 1, 1, 1}},
      {"scaled up unevenly", {5.3f, 3.7f}, false, 1, {1, 1, 1, 1}},
      {"scaled down", {1.1f, 0.9f}, false, 1, {1, 1, 1, 1}},
      {"mirrored", {4.4f, 2.9f}, true, 1, {1, 1, 1, 1}},
      {"mirrored twice", {4.4f, 2.9f}, true, -1, {1, 1, 1, 1}},
      {"tinted", {4.4f, 2.9f}, false, 1, {0.5f, 0.7f, 1, 1}},
  };
  auto differences = [&](const SDL_Surface& a, const SDL_Surface& b) {
    int differ = 0;
    for (int y = 0; y < a.h; ++y)
      for (int x = 0; x < a.w; ++x) differ += PixelAt(a, x, y) != PixelAt(b, x, y);
    return differ;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    top->size = c.size;
    top->flipX = c.flipX;
    top->transform().localScale = {c.scaleX, 1, 1};
    // Faded, the images hide nothing; at full alpha their opaque middles hide more.
    int64_t hidden[2] = {0, 0};
    for (int opaque = 0; opaque < 2; ++opaque) {
      SCOPED_TRACE(opaque ? "at full alpha" : "faded");
      Color color = c.color;
      if (!opaque) color.a = 0.8f;
      top->color = color;
      picture->color = color;
      for (int frame = 0; frame < 6; ++frame) {
        SCOPED_TRACE(frame);
        const float step = static_cast<float>(frame);
        top->transform().localPosition = {-2.0f + 0.37f * step, 0.13f * step, 0};
        // The last frame drawn whole, so that what is left out compares between the two.
        if (frame == 5) renderer->drawer().Invalidate();
        const SDL_Surface& f = Draw();
        EXPECT_EQ(differences(f, plain->Render(*world)), 0) << "drawn without leaving anything out";
        EXPECT_EQ(differences(f, whole->Render(*world)), 0) << "drawn whole";
        EXPECT_EQ(plain->drawer().pixelsHidden(), 0);
      }
      hidden[opaque] = renderer->drawer().pixelsHidden();
    }
    EXPECT_GT(hidden[1], hidden[0]) << "the opaque middle hides what is under it";
  }
}

}  // namespace
}  // namespace kavel_sdl_test

namespace kavel_sdl_test {
namespace {

// On SDL's GPU renderer (Mesa draws it here, through the offscreen video driver's EGL), each
// frame is drawn whole with what opaque images and fills hide left out: the same pixels as
// drawing all of it, through scaled, mirrored, faded and tinted images moved over pictures,
// shapes and the on-screen layer.
TEST_F(WorldDrawing, OnAGpuRendererWhatOpaqueImagesHideIsLeftOutWithTheSamePixels) {
  AddShape("Wall", {2.5f, -1, 0}, {0.3f, 0.5f, 0.2f, 1}, -1);  // an opaque fill hides too
  auto [top, picture] = AddAnImageOverPicturesAndShapes();
  struct Case {
    const char* what;
    engine::Vec2 size;
    bool flipX;
    Color color;
  };
  const Case cases[] = {
      {"at about its size", {64 / 54.0f, 48 / 54.0f}, false, {1, 1, 1, 1}},
      {"scaled up unevenly", {5.3f, 3.7f}, false, {1, 1, 1, 1}},
      {"mirrored", {4.4f, 2.9f}, true, {1, 1, 1, 1}},
      {"tinted", {4.4f, 2.9f}, false, {0.5f, 0.7f, 1, 1}},
      {"faded", {4.4f, 2.9f}, false, {1, 1, 1, 0.8f}},
  };
  KeepGpuDriversLoaded();
  // ("opengles2" reads back black frames from the offscreen driver's EGL surface here; the
  // benchmark under a virtual X display draws it.)
  for (const char* driver : {"opengl"}) {
    SCOPED_TRACE(driver);
    std::string error;
    auto occluding = engine::sdl::OffscreenRenderer::CreateGpu(world->assetsDir(), 960, 540, driver, error);
    ASSERT_NE(occluding, nullptr) << error;
    auto plain = engine::sdl::OffscreenRenderer::CreateGpu(world->assetsDir(), 960, 540, driver, error);
    ASSERT_NE(plain, nullptr) << error;
    plain->drawer().SetOcclusion(false);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      top->size = c.size;
      top->flipX = c.flipX;
      top->color = c.color;
      picture->color = c.color;
      int64_t hidden = 0;
      for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        const float step = static_cast<float>(frame);
        top->transform().localPosition = {-2.0f + 0.37f * step, 0.13f * step, 0};
        const SDL_Surface& a = occluding->Render(*world);
        const SDL_Surface& b = plain->Render(*world);
        int differ = 0;
        for (int y = 0; y < a.h; ++y)
          for (int x = 0; x < a.w; ++x) differ += PixelAt(a, x, y) != PixelAt(b, x, y);
        ASSERT_EQ(differ, 0);
        ASSERT_EQ(PixelAt(a, 5, 5) & 0xFFFFFFu, 0x3366CCu) << "the sky, drawn and read back";
        hidden += occluding->drawer().pixelsHidden();
        EXPECT_EQ(plain->drawer().pixelsHidden(), 0);
      }
      // The sky under the pictures and the opaque wall at the least.
      EXPECT_GT(hidden, 0);
    }
  }
}

// On a GPU renderer an image whose drawn size keeps changing is scaled from one texture while it
// changes, rather than copied at each new size and uploaded frame after frame; once it settles it
// is copied at its size again.
TEST_F(WorldDrawing, OnAGpuRendererAnImageGrowingFrameByFrameIsNotCopiedAtEachSize) {
  KeepGpuDriversLoaded();
  std::string error;
  auto gpu = engine::sdl::OffscreenRenderer::CreateGpu(world->assetsDir(), 960, 540, "opengl", error);
  ASSERT_NE(gpu, nullptr) << error;
  engine::SpriteRenderer* s = AddSprite("soft", {0, 0, 0});
  auto& images = gpu->drawer().images();
  gpu->Render(*world);
  const size_t settled = images.cachedImages();
  for (int frame = 1; frame <= 40; ++frame) {
    s->size = {2 + frame / 54.0f, 1 + frame / 54.0f};  // a pixel larger each frame
    const SDL_Surface& f = gpu->Render(*world);
    ASSERT_LE(images.cachedImages(), settled + 2) << "frame " << frame;
    ASSERT_NE(Difference(f, 480, 270, kSkyRgb), 0) << "the image is drawn, frame " << frame;
  }
  EXPECT_FALSE(images.HasSized("soft", 108 + 40, 54 + 40, false)) << "not copied while it grows";
  for (int frame = 0; frame < static_cast<int>(engine::sdl::FrameDrawer::kSettleFrames) + 1; ++frame) gpu->Render(*world);
  EXPECT_TRUE(images.HasSized("soft", 108 + 40, 54 + 40, false)) << "copied at its size once it settled";
}

}  // namespace
}  // namespace kavel_sdl_test
