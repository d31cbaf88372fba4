// Triangles drawn by spans give the pixels SDL_RenderGeometry gives, bit for bit: both draw
// onto the same patterned, partly see-through output from the same image, and every pixel is
// compared. The span rasteriser repeats SDL's integer arithmetic (corners cut to whole pixels,
// the top-left rule, texels by integer division, blends divided by 255 rounding down), so no
// tolerance is needed: any difference is a fault.

#include "engine/sdl/span_triangles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using engine::sdl::RendererPtr;
using engine::sdl::SpanTriangles;
using engine::sdl::SurfacePtr;
using engine::sdl::TexturePtr;

constexpr int kW = 160, kH = 120;

// An image with every kind of alpha: clear, solid and in between, varying over it.
SurfacePtr MakeImage(int w, int h) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x) {
      Uint32 a = (x + y) % 7 == 0 ? 0 : (x * 5 + y * 3) % 3 == 0 ? 255 : static_cast<Uint32>((x * 37 + y * 11) % 256);
      row[x] = (a << 24) | (static_cast<Uint32>(x * 255 / w) << 16) | (static_cast<Uint32>(y * 255 / h) << 8) |
               static_cast<Uint32>((x * y) % 256);
    }
  }
  return s;
}

// One output drawn on: a software renderer on its own surface, its pixels patterned first.
struct Output {
  SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888)};
  RendererPtr renderer{SDL_CreateSoftwareRenderer(surface.get())};
  TexturePtr texture;
  Output(const SDL_Surface& image) {
    for (int y = 0; y < kH; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
      for (int x = 0; x < kW; ++x)
        row[x] = (static_cast<Uint32>((x * 7 + y) % 256) << 24) | (static_cast<Uint32>(x % 256) << 16) |
                 (static_cast<Uint32>((y * 2) % 256) << 8) | static_cast<Uint32>((x + y) % 256);
    }
    texture.reset(SDL_CreateTextureFromSurface(renderer.get(), const_cast<SDL_Surface*>(&image)));
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  }
  int Differences(const Output& other) const {
    int differ = 0;
    for (int y = 0; y < kH; ++y) {
      const auto* a = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
      const auto* b =
          reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(other.surface->pixels) + y * other.surface->pitch);
      for (int x = 0; x < kW; ++x) differ += a[x] != b[x] ? 1 : 0;
    }
    return differ;
  }
};

struct Case {
  const char* name;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  const SDL_Rect* clip = nullptr;
};

SDL_Vertex V(float x, float y, float u, float v, SDL_Color c = {255, 255, 255, 255}) { return {{x, y}, c, {u, v}}; }

// An image quad turned by `degrees` about its centre, as a skeleton's part is drawn.
Case Quad(const char* name, float cx, float cy, float w, float h, float degrees, SDL_Color c = {255, 255, 255, 255},
          bool mirrored = false) {
  const float a = degrees * 3.14159265f / 180, co = std::cos(a), si = std::sin(a);
  auto at = [&](float x, float y) {
    if (mirrored) x = -x;
    return SDL_FPoint{cx + x * co - y * si, cy + x * si + y * co};
  };
  const SDL_FPoint p[4] = {at(-w / 2, -h / 2), at(w / 2, -h / 2), at(w / 2, h / 2), at(-w / 2, h / 2)};
  return {
      name,
      {V(p[0].x, p[0].y, 0, 0, c), V(p[1].x, p[1].y, 1, 0, c), V(p[2].x, p[2].y, 1, 1, c), V(p[3].x, p[3].y, 0, 1, c)},
      {0, 1, 2, 0, 2, 3}};
}

class SpanTrianglesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(libraries.ok()) << libraries.error(); }
  engine::sdl::SdlLibraries libraries{SDL_INIT_VIDEO};

  // Draws the case both ways; the spans must have drawn it themselves.
  void Compare(const Case& c, const SDL_Surface& image) {
    Output sdl(image), spans(image), untouched(image);
    for (Output* o : {&sdl, &spans})
      if (c.clip) SDL_RenderSetClipRect(o->renderer.get(), c.clip);
    SDL_RenderGeometry(sdl.renderer.get(), sdl.texture.get(), c.vertices.data(), static_cast<int>(c.vertices.size()),
                       c.indices.data(), static_cast<int>(c.indices.size()));
    SDL_RenderFlush(sdl.renderer.get());
    SpanTriangles drawer(spans.renderer.get());
    ASSERT_TRUE(drawer.Draw(spans.texture.get(), image, c.vertices.data(), static_cast<int>(c.vertices.size()),
                            c.indices.data(), static_cast<int>(c.indices.size())))
        << c.name << ": left to SDL";
    SDL_RenderFlush(spans.renderer.get());
    EXPECT_GT(sdl.Differences(untouched), 0) << c.name << ": SDL drew something to compare with";
    EXPECT_EQ(spans.Differences(sdl), 0) << c.name;
  }
};

TEST_F(SpanTrianglesTest, TheSamePixelsAsSdlForTheShapesASkeletonDraws) {
  SurfacePtr image = MakeImage(37, 23);
  const SDL_Rect clip{30, 20, 70, 50};
  Case clipped = Quad("clipped to a damaged rectangle", 60, 50, 80, 40, 20);
  clipped.clip = &clip;
  const Case cases[] = {
      Quad("a part turned a little", 80, 60, 60, 30, 7),
      Quad("a part turned much", 80.4f, 59.7f, 40, 90, 131),
      Quad("a mirrored part (the other winding)", 70, 50, 50, 30, 33, {255, 255, 255, 255}, true),
      Quad("a tinted see-through part", 80, 60, 70, 40, -25, {200, 120, 40, 150}),
      Quad("a clear tint", 80, 60, 70, 40, 12, {255, 255, 255, 1}),
      Quad("larger than the image (texels repeated)", 80, 60, 150, 100, 3),
      Quad("smaller than the image (texels skipped)", 80, 60, 13, 9, 51),
      Quad("over the output's left and top edges", 5, 3, 60, 50, 17),
      Quad("over the right and bottom edges", 155, 118, 60, 50, -61),
      Quad("a sliver", 80, 60, 90, 1.5f, 44),
      clipped,
      {"one odd triangle, corners between pixels",
       {V(10.7f, 100.2f, 0.1f, 0.9f), V(150.3f, 80.9f, 1, 0.2f), V(40.5f, 2.5f, 0.3f, 0)},
       {0, 1, 2}},
      {"a fan around a centre",
       {V(80, 60, 0.5f, 0.5f), V(120, 60, 1, 0.5f), V(100, 95, 0.8f, 1), V(60, 95, 0.2f, 1), V(40, 60, 0, 0.5f),
        V(60, 25, 0.2f, 0), V(100, 25, 0.8f, 0)},
       {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 6, 0, 6, 1}},
  };
  for (const Case& c : cases) Compare(c, *image);
}

TEST_F(SpanTrianglesTest, TheSamePixelsAsSdlForManyRandomParts) {
  SurfacePtr image = MakeImage(64, 48);
  std::mt19937 random(12345);
  std::uniform_real_distribution<float> x(-20, kW + 20), y(-20, kH + 20), size(2, 90), turn(-180, 180);
  std::uniform_int_distribution<int> channel(0, 255);
  for (int i = 0; i < 200; ++i) {
    const SDL_Color tint{static_cast<Uint8>(channel(random)), static_cast<Uint8>(channel(random)),
                         static_cast<Uint8>(channel(random)), static_cast<Uint8>(i % 3 == 0 ? 255 : channel(random))};
    Case c = Quad("random", x(random), y(random), size(random), size(random), turn(random),
                  i % 2 ? tint : SDL_Color{255, 255, 255, 255}, i % 4 == 1);
    // Parts wholly off the output or too thin to cover a pixel centre draw nothing either way.
    Output sdl(*image), untouched(*image);
    SDL_RenderGeometry(sdl.renderer.get(), sdl.texture.get(), c.vertices.data(), 4, c.indices.data(), 6);
    SDL_RenderFlush(sdl.renderer.get());
    if (sdl.Differences(untouched) == 0 || SpanTriangles::SdlCopiesARectangle(c.vertices.data(), c.indices.data(), 6))
      continue;
    SCOPED_TRACE("part " + std::to_string(i));
    Compare(c, *image);
  }
}

// A window's output (XRGB8888 on this video driver) is read and written in its own format: the
// same pixels as SDL's, and the same unused byte. A target texture of either format likewise.
TEST_F(SpanTrianglesTest, TheSamePixelsAsSdlInAWindowAndOnTargetTextures) {
  SurfacePtr image = MakeImage(40, 30);
  // Straight into the window's own pixels, as the front end draws without a display (no hidden
  // OpenGL window tried first).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  struct Output {
    engine::sdl::WindowPtr window;
    SurfacePtr surface;
    RendererPtr renderer;
    TexturePtr target, texture, background;
    Uint32 format = 0;
    explicit Output(Uint32 targetFormat) {
      if (targetFormat == 0) {
        window.reset(SDL_CreateWindow("spans", 0, 0, kW, kH, SDL_WINDOW_HIDDEN));
        if (window) renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
        if (window) format = SDL_GetWindowPixelFormat(window.get());
      } else {
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888));
        renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
        target.reset(SDL_CreateTexture(renderer.get(), targetFormat, SDL_TEXTUREACCESS_TARGET, kW, kH));
        SDL_SetRenderTarget(renderer.get(), target.get());
        format = targetFormat;
      }
    }
    std::vector<Uint32> Read() {
      std::vector<Uint32> out(kW * kH);
      SDL_RenderReadPixels(renderer.get(), nullptr, format, out.data(), kW * 4);
      return out;
    }
  };
  SurfacePtr pattern = MakeImage(kW, kH);
  for (Uint32 targetFormat :
       {0u, static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888), static_cast<Uint32>(SDL_PIXELFORMAT_RGB888)}) {
    SCOPED_TRACE(targetFormat == 0 ? "a window" : SDL_GetPixelFormatName(targetFormat));
    Output sdl(targetFormat), spans(targetFormat);
    ASSERT_TRUE(sdl.renderer && spans.renderer) << SDL_GetError();
    for (Output* w : {&sdl, &spans}) {
      w->texture.reset(SDL_CreateTextureFromSurface(w->renderer.get(), image.get()));
      SDL_SetTextureBlendMode(w->texture.get(), SDL_BLENDMODE_BLEND);
      w->background.reset(SDL_CreateTextureFromSurface(w->renderer.get(), pattern.get()));
      SDL_SetTextureBlendMode(w->background.get(), SDL_BLENDMODE_NONE);
      SDL_RenderCopy(w->renderer.get(), w->background.get(), nullptr, nullptr);
    }
    SpanTriangles drawer(spans.renderer.get());
    const Case parts[] = {Quad("turned", 80, 60, 70, 50, 29), Quad("tinted", 60, 50, 50, 80, -71, {90, 200, 160, 255}),
                          Quad("see-through", 100, 70, 60, 60, 140, {255, 255, 255, 120})};
    for (const Case& c : parts) {
      SDL_RenderGeometry(sdl.renderer.get(), sdl.texture.get(), c.vertices.data(), 4, c.indices.data(), 6);
      ASSERT_TRUE(drawer.Draw(spans.texture.get(), *image, c.vertices.data(), 4, c.indices.data(), 6)) << c.name;
    }
    const std::vector<Uint32> a = sdl.Read(), b = spans.Read();
    int differ = 0;
    for (size_t i = 0; i < a.size(); ++i) differ += a[i] != b[i] ? 1 : 0;
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(drawer.drawn(), 6u);
  }
}

// An upright rectangle of one colour SDL copies as a scaled image, with other sampling: such
// parts are left to SDL, and a part only a little turned is not one of them. So are corners far
// enough out to overflow SDL's integers.
TEST_F(SpanTrianglesTest, UprightRectanglesAreLeftToSdl) {
  SurfacePtr image = MakeImage(16, 16);
  Output out(*image), before(*image);
  SpanTriangles drawer(out.renderer.get());
  const Case upright = Quad("upright", 80, 60, 40, 30, 0);
  EXPECT_TRUE(SpanTriangles::SdlCopiesARectangle(upright.vertices.data(), upright.indices.data(), 6));
  EXPECT_FALSE(drawer.Draw(out.texture.get(), *image, upright.vertices.data(), 4, upright.indices.data(), 6));
  SDL_RenderFlush(out.renderer.get());
  EXPECT_EQ(out.Differences(before), 0) << "nothing drawn when refused";
  const Case far = Quad("far off", 1e6f, 60, 40, 30, 10);
  EXPECT_FALSE(drawer.Draw(out.texture.get(), *image, far.vertices.data(), 4, far.indices.data(), 6));
  const Case turned = Quad("turned", 80, 60, 40, 30, 1);
  EXPECT_FALSE(SpanTriangles::SdlCopiesARectangle(turned.vertices.data(), turned.indices.data(), 6));
  EXPECT_TRUE(drawer.Draw(out.texture.get(), *image, turned.vertices.data(), 4, turned.indices.data(), 6));
  EXPECT_EQ(drawer.drawn(), 2u);
}

}  // namespace
