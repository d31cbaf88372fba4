/*
 * Builds the scene and the image files that drawing tests need, and reads the drawn pixels back as
 * numbers. The first call of TestAssets fills a folder on disk, and each fixture opens a fresh
 * world on it, to which the Add helpers attach objects. After a render, PixelAt reads raw memory,
 * RgbAt splits it into channels, Difference compares it with a colour, and FindInk runs that
 * comparison over an area to get a bounding box. The pixel readers all rely on 32-bit ARGB8888
 * surfaces.
 */
#include "test_world.h"

#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "engine/sdl/sdl_handles.h"

namespace kavel_sdl_test {

namespace fs = std::filesystem;

namespace {

// A 40x20 image, red on its left half and blue on its right, so mirroring shows.
void WriteHalvesImage(const fs::path& file) {
  engine::sdl::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_ARGB8888));
  for (int y = 0; y < s->h; ++y) {
    // The pitch counts bytes and may include padding, so the row is found with a byte pointer
    // before the cast to pixels.
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) row[x] = x < s->w / 2 ? 0xFFFF0000u : 0xFF0000FFu;
  }
  ASSERT_EQ(IMG_SavePNG(s.get(), file.string().c_str()), 0) << IMG_GetError();
}

// A 64x48 picture with an opaque middle whose colour changes across it, edges fading out over 8
// pixels and a see-through hole right of the middle: what an image drawn over others looks like.
void WriteSoftImage(const fs::path& file) {
  engine::sdl::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, SDL_PIXELFORMAT_ARGB8888));
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      // Distance to the nearest side, 0 on the outermost pixels. Alpha grows by 32 a pixel: 96 at
      // distance 3, and 256 capped to 255 at distance 8, where the opaque middle begins.
      const int edge = std::min(std::min(x, s->w - 1 - x), std::min(y, s->h - 1 - y));
      Uint32 a = static_cast<Uint32>(std::min(255, 32 * edge));
      // The hole lies wholly inside the opaque middle (x 8 to 55, y 8 to 39), so it breaks up the
      // opaque area instead of merging with the soft edge.
      if (x >= 44 && x < 48 && y >= 14 && y < 20) a = 0;
      // The largest values are 63 * 4 = 252 and 47 * 5 = 235; above 255 they would spill into the
      // next channel when shifted.
      const Uint32 r = static_cast<Uint32>(x * 4), g = static_cast<Uint32>(y * 5), b = 128;
      row[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  ASSERT_EQ(IMG_SavePNG(s.get(), file.string().c_str()), 0) << IMG_GetError();
}

// One colour, opaque but for a see-through top-left pixel (so it is drawn blended).
void WriteNearlyOpaqueImage(const fs::path& file) {
  engine::sdl::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888));
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    // Both values hold the same colour and differ just in alpha.
    for (int x = 0; x < s->w; ++x) row[x] = x == 0 && y == 0 ? 0x000AC84Du : 0xFF0AC84Du;
  }
  ASSERT_EQ(IMG_SavePNG(s.get(), file.string().c_str()), 0) << IMG_GetError();
}

}  // namespace

const fs::path& TestAssets() {
  // A function-local static runs the lambda once, on first use, and keeps the path alive for the
  // reference returned.
  static const fs::path dir = [] {
    // One folder per test process: CTest runs these processes side by side, and one copying the
    // fonts must not overwrite a file another is reading.
    fs::path d = fs::path(::testing::TempDir()) / ("kavel_sdl_assets_" + std::to_string(getpid()));
    fs::create_directories(d / "fonts");
    fs::create_directories(d / "images");
    // Without overwrite_existing, copy_file would throw on a folder left by an earlier process
    // that had the same id.
    for (const char* f : {"Vazirmatn-Regular.ttf", "Vazirmatn-Bold.ttf"})
      fs::copy_file(fs::path(KAVEL_TEST_FONTS) / f, d / "fonts" / f, fs::copy_options::overwrite_existing);
    WriteHalvesImage(d / "images" / "halves.png");
    WriteSoftImage(d / "images" / "soft.png");
    WriteNearlyOpaqueImage(d / "images" / "nearly_opaque.png");
    // A PNG's signature and then nothing a decoder can read.
    std::ofstream(d / "images" / "broken.png", std::ios::binary) << "\x89PNG\r\n\x1a\nnot the rest of a picture";
    return d;
  }();
  return dir;
}

fs::path OutputDir() {
  fs::path d = fs::path(::testing::TempDir()) / ("kavel_sdl_frames_" + std::to_string(getpid()));
  fs::create_directories(d);
  return d;
}

SdlWorldTest::SdlWorldTest() {
  // The components are registered before the world is built on the registry.
  engine::RegisterEngineComponents(registry);
  world = std::make_unique<engine::World>(registry, TestAssets());
  world->store.OpenInMemory();
}

// The world is released while the registry it was built with still exists.
SdlWorldTest::~SdlWorldTest() { world.reset(); }

engine::GameObject* SdlWorldTest::AddCanvas(int sortingOrder) {
  auto* o = world->CreateObject("Canvas");
  o->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
  return o;
}

engine::GameObject* SdlWorldTest::AddWidget(engine::GameObject* parent, const std::string& name, engine::Rect rect) {
  auto* o = world->CreateObject(name, parent);
  auto* rt = o->AddComponent<engine::RectTransform>();
  // With anchor and pivot both at zero, the position is the widget's own top-left corner, so a
  // test can give a plain rectangle.
  rt->anchor = {0, 0};
  rt->pivot = {0, 0};
  rt->position = {rect.x, rect.y};
  rt->size = {rect.w, rect.h};
  return o;
}

engine::RtlText* SdlWorldTest::AddRtlText(engine::GameObject* parent, const std::string& text, engine::Rect rect,
                                          float fontSize) {
  auto* t = AddWidget(parent, "Text", rect)->AddComponent<engine::RtlText>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = engine::Color::Black();
  return t;
}

engine::Camera* SdlWorldTest::AddCamera(engine::Color background, float orthographicSize) {
  auto* o = world->CreateObject("Camera");
  // At z -10 the camera is nearer than objects placed around z 0.
  o->transform().localPosition = {0, 0, -10};
  auto* cam = o->AddComponent<engine::Camera>();
  cam->background = background;
  cam->orthographicSize = orthographicSize;
  return cam;
}

// There is no bounds check: x and y must lie inside the surface.
Uint32 PixelAt(const SDL_Surface& s, int x, int y) {
  return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) + y * s.pitch)[x];
}

Rgb RgbAt(const SDL_Surface& s, int x, int y) {
  Uint32 p = PixelAt(s, x, y);
  return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
}

// The largest channel difference, not the sum: a grey of 200 on white differs by 55, just under
// FindInk's default threshold of 60, and one of 190 counts as ink.
int Difference(const SDL_Surface& s, int x, int y, Rgb c) {
  Rgb p = RgbAt(s, x, y);
  return std::max({std::abs(p.r - c.r), std::abs(p.g - c.g), std::abs(p.b - c.b)});
}

Ink FindInk(const SDL_Surface& s, engine::Rect area, Rgb background, int threshold) {
  Ink ink;
  // The area is cut to the surface, which keeps PixelAt in bounds.
  int x0 = std::max(0, static_cast<int>(area.x)), y0 = std::max(0, static_cast<int>(area.y));
  int x1 = std::min(s.w, static_cast<int>(area.x + area.w)), y1 = std::min(s.h, static_cast<int>(area.y + area.h));
  // Left and top start at the far end so that min can lower them; right and bottom start at -1.
  // Without ink the box stays inverted, so check empty() before using it.
  ink.left = x1;
  ink.top = y1;
  for (int y = y0; y < y1; ++y) {
    bool row = false;
    for (int x = x0; x < x1; ++x) {
      if (Difference(s, x, y, background) < threshold) continue;
      ++ink.pixels;
      row = true;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y);
    }
    if (row) ++ink.rows;
  }
  return ink;
}

}  // namespace kavel_sdl_test
