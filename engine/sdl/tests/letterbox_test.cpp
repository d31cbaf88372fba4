/*
 * Checks how a 1920x1080 reference picture is fitted into a window of another shape. FitLetterbox
 * yields a scale and the drawn area, and the two conversions use that box to carry a point either
 * way. The tables pair window points with reference points, and later tests add the area's shape,
 * an empty window and insets that the picture must stay out of.
 */
#include "engine/sdl/letterbox.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;
using engine::sdl::FitLetterbox;
using engine::sdl::ReferenceToWindow;
using engine::sdl::WindowToReference;

// One point in both coordinate systems, window and reference, for a window of the given size.
struct Case {
  const char* what;
  float width, height;
  Vec2 window;
  Vec2 reference;
};

// Window sizes that fit exactly, are too tall (bars above and below) and too wide (bars left
// and right); corners of the drawn area, its centre and a point on a bar.
const Case kCases[] = {
    {"16:9 top left", 1280, 720, {0, 0}, {0, 0}},
    {"16:9 bottom right", 1280, 720, {1280, 720}, {1920, 1080}},
    {"16:9 centre", 1280, 720, {640, 360}, {960, 540}},
    {"square top left of the area", 1000, 1000, {0, 218.75f}, {0, 0}},
    {"square bottom right of the area", 1000, 1000, {1000, 781.25f}, {1920, 1080}},
    {"square centre", 1000, 1000, {500, 500}, {960, 540}},
    {"square on the top bar", 1000, 1000, {500, 0}, {960, -420}},
    {"wide top left of the area", 2000, 800, {2000 / 2.0f - 1920 * 800 / 1080.0f / 2, 0}, {0, 0}},
    {"wide bottom right of the area", 2000, 800, {2000 / 2.0f + 1920 * 800 / 1080.0f / 2, 800}, {1920, 1080}},
    {"wide centre", 2000, 800, {1000, 400}, {960, 540}},
    {"wide on the left bar", 2000, 800, {0, 400}, {-1000 * 1080 / 800.0f + 960, 540}},
};

TEST(Letterbox, MapsWindowPointsToReferenceCoordinates) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // For the square window the scale is 1000 / 1920, so the area is 562.5 high and starts at
    // (1000 - 562.5) / 2 = 218.75. Points on a bar aren't clamped: the window's top edge maps to
    // -218.75 * 1.92 = -420.
    auto box = FitLetterbox(c.width, c.height);
    Vec2 r = WindowToReference(box, c.window);
    EXPECT_NEAR(r.x, c.reference.x, 0.01f);
    EXPECT_NEAR(r.y, c.reference.y, 0.01f);
    Vec2 back = ReferenceToWindow(box, c.reference);
    EXPECT_NEAR(back.x, c.window.x, 0.01f);
    EXPECT_NEAR(back.y, c.window.y, 0.01f);
  }
}

TEST(Letterbox, AreaIsCentredAndSixteenByNine) {
  for (auto [w, h] : {std::pair{1280.0f, 720.0f}, {1000.0f, 1000.0f}, {2000.0f, 800.0f}, {333.0f, 1777.0f}}) {
    auto box = FitLetterbox(w, h);
    EXPECT_NEAR(box.area.w / box.area.h, 16.0f / 9.0f, 1e-4f);
    // The scale is the smaller of the two ratios, so at least one side of the window is filled
    // completely.
    EXPECT_TRUE(std::abs(box.area.w - w) < 1e-3f || std::abs(box.area.h - h) < 1e-3f) << "touches two sides";
    // Equal bars on both sides mean that twice the offset plus the width is the whole window.
    EXPECT_NEAR(box.area.x * 2 + box.area.w, w, 1e-3f);
    EXPECT_NEAR(box.area.y * 2 + box.area.h, h, 1e-3f);
  }
}

TEST(Letterbox, MinimisedWindowHasNoArea) {
  auto box = FitLetterbox(0, 0);
  EXPECT_EQ(box.scale, 0);
  // A scale of 0 must not be divided by, or the point would come out infinite or NaN.
  Vec2 r = WindowToReference(box, {10, 10});
  EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y));
}

}  // namespace

namespace {

// The picture keeps out of a cutout: it fits the safe area and is centred there.
TEST(Letterbox, FitsInsideTheSafeArea) {
  struct SafeCase {
    const char* what;
    float width, height;
    engine::sdl::SafeInsets safe;
    engine::Rect area;
  };
  const SafeCase cases[] = {
      {"no cutout on a wide phone", 2400, 1080, {}, {240, 0, 1920, 1080}},
      {"a cutout inside the bar changes nothing but the centring", 2400, 1080, {130, 0, 0, 0}, {305, 0, 1920, 1080}},
      {"a cutout wider than the bar shrinks the picture", 1920, 1080, {120, 0, 0, 0}, {120, 33.75f, 1800, 1012.5f}},
      {"strips on every side", 1920, 1080, {10, 20, 30, 40}, {43.33333f, 20, 1813.3333f, 1020}},
  };
  for (const auto& c : cases) {
    // With insets of 10, 20, 30 and 40 the safe area is 1880x1020. Its height limits the picture
    // to 1020 * 16 / 9 = 1813.33 wide, and half the spare width after the left inset gives x = 10
    // + 33.33.
    auto box = FitLetterbox(c.width, c.height, c.safe);
    EXPECT_NEAR(box.area.x, c.area.x, 0.01) << c.what;
    EXPECT_NEAR(box.area.y, c.area.y, 0.01) << c.what;
    EXPECT_NEAR(box.area.w, c.area.w, 0.01) << c.what;
    EXPECT_NEAR(box.area.h, c.area.h, 0.01) << c.what;
    EXPECT_GE(box.area.x, c.safe.left) << c.what;
    EXPECT_LE(box.area.x + box.area.w, c.width - c.safe.right + 0.01f) << c.what;
  }
  // The left and right insets use up the whole width of 400.
  EXPECT_EQ(FitLetterbox(400, 300, {200, 0, 200, 0}).scale, 0) << "nothing is left to draw in";
}

}  // namespace
