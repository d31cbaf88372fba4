/*
 * Checks the screen-fitting arithmetic against numbers worked out by hand, without opening a
 * window. The scale is the smaller of width / 1920 and height / 1080, the layer is the drawable
 * area divided by that scale, and its origin is minus half of what it has over the reference size.
 * FitScreen gives scale, area and layer together, and the two mapping functions take that result,
 * so a fit must be made for a size before its points are mapped.
 */
#include "engine/sdl/screen_fit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/screen.h"

namespace {

using engine::Rect;
using engine::Vec2;
using engine::sdl::FitScreen;
using engine::sdl::ReferenceToWindow;
using engine::sdl::WindowToReference;

// The tolerance of 0.01 absorbs float rounding. EXPECT rather than ASSERT lets one bad case report
// all four values and the table go on.
void ExpectRect(const Rect& got, const Rect& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 0.01f) << what;
  EXPECT_NEAR(got.y, want.y, 0.01f) << what;
  EXPECT_NEAR(got.w, want.w, 0.01f) << what;
  EXPECT_NEAR(got.h, want.h, 0.01f) << what;
}

// The layer grows about the reference area to the screen's shape: wider screens widen it, taller
// ones heighten it, and the reference area always lies whole and centred in it.
TEST(ScreenLayer, GrowsAboutTheReferenceAreaToTheScreensShape) {
  struct Case {
    const char* what;
    float width, height;
    Rect layer;
  };
  // For 4:3 the scale is min(1440 / 1920, 1080 / 1080) = 0.75, so the layer is 1080 / 0.75 = 1440
  // high and starts at (1080 - 1440) / 2 = -180.
  const Case cases[] = {
      {"16:9", 1280, 720, {0, 0, 1920, 1080}},
      {"19.5:9", 2340, 1080, {-210, 0, 2340, 1080}},
      {"20:9 after a cutout of 130", 2270, 1080, {-175, 0, 2270, 1080}},
      {"4:3", 1440, 1080, {0, -180, 1920, 1440}},
      {"square", 1000, 1000, {0, -420, 1920, 1920}},
      {"no screen", 0, 0, {0, 0, 1920, 1080}},
  };
  for (const Case& c : cases) ExpectRect(engine::ScreenLayerFor(c.width, c.height), c.layer, c.what);
  // 1280 / 1920 has no exact float value, so a layer got by dividing could come out a hair off
  // 1920x1080; the comparison here has no tolerance to hide that.
  EXPECT_EQ(engine::ScreenLayerFor(1280, 720), (Rect{0, 0, 1920, 1080})) << "exactly, not to rounding";
  EXPECT_EQ(engine::ScreenLayerFor(1920, 1080), (Rect{0, 0, 1920, 1080})) << "exactly, not to rounding";
}

// Window points and reference coordinates, both ways: corners of the window and its centre, on
// screens of every shape. No point of the window is off the layer: there are no bars.
TEST(ScreenFit, MapsWindowPointsToReferenceCoordinates) {
  struct Case {
    const char* what;
    float width, height;
    Vec2 window;
    Vec2 reference;
  };
  // On the square the scale is 1000 / 1920, so the bottom edge is 1920 reference pixels below the
  // top one at -420, which gives 1500.
  const Case cases[] = {
      {"16:9 top left", 1280, 720, {0, 0}, {0, 0}},
      {"16:9 bottom right", 1280, 720, {1280, 720}, {1920, 1080}},
      {"16:9 centre", 1280, 720, {640, 360}, {960, 540}},
      {"square top left", 1000, 1000, {0, 0}, {0, -420}},
      {"square bottom right", 1000, 1000, {1000, 1000}, {1920, 1500}},
      {"square centre", 1000, 1000, {500, 500}, {960, 540}},
      {"wide top left", 2000, 800, {0, 0}, {-390, 0}},
      {"wide bottom right", 2000, 800, {2000, 800}, {2310, 1080}},
      {"wide centre", 2000, 800, {1000, 400}, {960, 540}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto fit = FitScreen(c.width, c.height);
    Vec2 r = WindowToReference(fit, c.window);
    EXPECT_NEAR(r.x, c.reference.x, 0.01f);
    EXPECT_NEAR(r.y, c.reference.y, 0.01f);
    // The way back starts from the table's value, not from r, so errors in the two directions
    // cannot cancel out.
    Vec2 back = ReferenceToWindow(fit, c.reference);
    EXPECT_NEAR(back.x, c.window.x, 0.01f);
    EXPECT_NEAR(back.y, c.window.y, 0.01f);
  }
}

TEST(ScreenFit, FillsTheWholeWindowAtOneScaleBothWays) {
  for (auto [w, h] : {std::pair{1280.0f, 720.0f}, {1000.0f, 1000.0f}, {2000.0f, 800.0f}, {333.0f, 1777.0f}}) {
    auto fit = FitScreen(w, h);
    ExpectRect(fit.area, {0, 0, w, h}, "the area is the window");
    EXPECT_NEAR(fit.layer.w * fit.scale, w, 1e-2f);
    EXPECT_NEAR(fit.layer.h * fit.scale, h, 1e-2f);
    EXPECT_FLOAT_EQ(fit.scale, std::min(w / engine::kReferenceWidth, h / engine::kReferenceHeight))
        << "a reference pixel is as big as on the 16:9 picture that would fit";
  }
}

TEST(ScreenFit, MinimisedWindowHasNoArea) {
  auto fit = FitScreen(0, 0);
  EXPECT_EQ(fit.scale, 0);
  // Dividing by the scale of 0 would give infinity or NaN here, which would then spread through
  // any layout or hit test using the point.
  Vec2 r = WindowToReference(fit, {10, 10});
  EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y));
}

// The picture keeps out of a cutout: it fills the safe area, which gives the layer its shape.
TEST(ScreenFit, FillsTheSafeArea) {
  struct SafeCase {
    const char* what;
    float width, height;
    engine::sdl::SafeInsets safe;
    Rect area;
    Rect layer;
  };
  // The insets run left, top, right, bottom: {10, 20, 30, 40} leaves 1920 - 10 - 30 = 1880 by 1080
  // - 20 - 40 = 1020. The scale is then 1020 / 1080, and the layer is 1880 / 0.9444 = 1990.59
  // wide.
  const SafeCase cases[] = {
      {"no cutout on a wide phone", 2400, 1080, {}, {0, 0, 2400, 1080}, {-240, 0, 2400, 1080}},
      {"a cutout on the left of a wide phone", 2400, 1080, {130, 0, 0, 0}, {130, 0, 2270, 1080}, {-175, 0, 2270, 1080}},
      {"a cutout on a 16:9 screen makes it taller", 1920, 1080, {120, 0, 0, 0}, {120, 0, 1800, 1080},
       {0, -36, 1920, 1152}},
      {"strips on every side", 1920, 1080, {10, 20, 30, 40}, {10, 20, 1880, 1020}, {-35.2941f, 0, 1990.5882f, 1080}},
  };
  for (const auto& c : cases) {
    auto fit = FitScreen(c.width, c.height, c.safe);
    ExpectRect(fit.area, c.area, c.what);
    ExpectRect(fit.layer, c.layer, c.what);
  }
  // The insets use up the whole width, 400 - 200 - 200 = 0, while 300 pixels of height remain; one
  // empty side is enough for a scale of 0.
  EXPECT_EQ(FitScreen(400, 300, {200, 0, 200, 0}).scale, 0) << "nothing is left to draw in";
}

}  // namespace
