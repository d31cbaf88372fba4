/*
 * Checks the outlines, pixel rows and triangles that shapes are drawn from. Outlines go into
 * ConvexRows, whose rows are held against the shape's area and against a slow reference that tries
 * each edge on each row. Triangulate is judged by the area its triangles cover and by where their
 * centres lie, so the tests don't depend on which triangles it picks.
 */
#include "engine/sdl/geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using engine::Rect;
using engine::Vec2;
using namespace engine::sdl;

// Half the absolute cross product of two sides, so the winding of the corners doesn't matter.
float TriangleArea(Vec2 a, Vec2 b, Vec2 c) {
  return std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
}

TEST(Geometry, RowsOfAConvexShapeCoverItsArea) {
  std::vector<Vec2> circle;
  // The circle spans y from 40.7 to 120.7, so the pixel centres 41.5 to 120.5 lie in it: rows 41
  // to 120, 80 in all. The off-grid centre keeps its edges away from the pixel borders.
  EllipseOutline({100.3f, 80.7f}, {40, 40}, 96, circle);
  std::vector<SDL_Rect> rows;
  ConvexRows(circle, rows);
  long covered = 0;
  for (const auto& r : rows) {
    EXPECT_EQ(r.h, 1);
    covered += r.w;
  }
  // Two percent leaves room for rounding each row's ends and for the outline being a polygon.
  EXPECT_NEAR(static_cast<double>(covered), std::numbers::pi * 40 * 40, 0.02 * std::numbers::pi * 40 * 40);
  EXPECT_EQ(rows.size(), 80u);
  for (size_t i = 1; i < rows.size(); ++i) EXPECT_EQ(rows[i].y, rows[i - 1].y + 1) << "no row skipped";
}

// Rows worked out edge by edge are those of trying every edge on every row's centre line.
TEST(Geometry, RowsAreThoseOfEveryEdgeTriedOnEveryRow) {
  auto everyEdge = [](const std::vector<Vec2>& outline) {
    std::vector<SDL_Rect> out;
    float top = outline[0].y, bottom = outline[0].y;
    for (Vec2 p : outline) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    // A row counts when its centre, at row + 0.5, lies between top and bottom.
    for (int row = static_cast<int>(std::ceil(top - 0.5f)); row <= static_cast<int>(std::floor(bottom - 0.5f)); ++row) {
      const float y = static_cast<float>(row) + 0.5f;
      float left = INFINITY, right = -INFINITY;
      // j trails i by one and starts at the last point, which brings in the closing edge.
      for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        Vec2 a = outline[j], b = outline[i];
        // A point on the centre line counts as above it, so a corner shared by two edges isn't
        // crossed twice and level edges drop out before the division by their height. For the
        // rectangle from 0.5 to 3.5 this keeps rows 0 to 2 and leaves row 3 without a crossing.
        if ((a.y <= y) == (b.y <= y)) continue;
        float x = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
        left = std::min(left, x);
        right = std::max(right, x);
      }
      // Without a crossing, left is still infinity and right minus infinity.
      if (!(left < right)) continue;
      const int x0 = static_cast<int>(std::lround(left)), x1 = static_cast<int>(std::lround(right));
      if (x1 > x0) out.push_back({x0, row, x1 - x0, 1});
    }
    return out;
  };
  std::vector<Vec2> circle, pill, rounded;
  EllipseOutline({100.3f, 80.7f}, {40, 25.5f}, 96, circle);
  RoundedRectOutline({10.25f, 20.5f, 300, 41}, 500, 6, pill);
  RoundedRectOutline({-30, 700.5f, 200.5f, 100}, 12, 4, rounded);
  const std::vector<std::vector<Vec2>> outlines = {
      circle, pill, rounded,
      {{0, 0.5f}, {10, 0.5f}, {10, 3.5f}, {0, 3.5f}},          // edges on rows' centre lines
      {{5.2f, 1.1f}, {300.7f, 9.9f}, {7.1f, 11.3f}},            // a long thin sliver
      {{0, 0}, {4, 0}, {4, 0}, {4, 6}, {1, 6}, {1, 2}, {0, 2}},  // repeated point, not convex
  };
  for (size_t k = 0; k < outlines.size(); ++k) {
    SCOPED_TRACE(k);
    std::vector<SDL_Rect> rows;
    ConvexRows(outlines[k], rows);
    const std::vector<SDL_Rect> expected = everyEdge(outlines[k]);
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t r = 0; r < rows.size(); ++r) EXPECT_TRUE(SDL_RectEquals(&rows[r], &expected[r])) << "row " << r;
  }
}

TEST(Geometry, RoundedOutlinesOfOneSegmentCountMatchPointForPoint) {
  std::vector<Vec2> outer, inner;
  RoundedRectOutline({0, 0, 200, 100}, 30, 6, outer);
  // Inset by 10 with a radius smaller by 10, so the corner arcs share their centres, as the two
  // edges of a border do.
  RoundedRectOutline({10, 10, 180, 80}, 20, 6, inner);
  ASSERT_EQ(outer.size(), inner.size());
  for (Vec2 p : outer) EXPECT_TRUE((Rect{-0.01f, -0.01f, 200.02f, 100.02f}).Contains(p));
  // The radius is limited to half the shorter side: a pill, not a bow tie.
  RoundedRectOutline({0, 0, 200, 40}, 500, 6, outer);
  for (Vec2 p : outer) EXPECT_TRUE((Rect{-0.01f, -0.01f, 200.02f, 40.02f}).Contains(p));
}

TEST(Geometry, ConcavePolygonsAreTriangulatedExactly) {
  // An L shape, clockwise and counter-clockwise.
  std::vector<Vec2> shape = {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}};
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "one winding" : "the other winding");
    auto tris = Triangulate(shape);
    // Six corners give four triangles, twelve indices.
    ASSERT_EQ(tris.size(), (shape.size() - 2) * 3);
    float area = 0;
    for (size_t i = 0; i < tris.size(); i += 3) {
      Vec2 a = shape[tris[i]], b = shape[tris[i + 1]], c = shape[tris[i + 2]];
      area += TriangleArea(a, b, c);
      Vec2 centre{(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3};
      EXPECT_FALSE(centre.x > 1 && centre.y > 1) << "a triangle over the notch";
    }
    // The L is a 4 by 1 bar and a 1 by 2 upright, 6 in area. Together with the notch check this
    // rules out gaps and overlaps that change the total.
    EXPECT_NEAR(area, 6, 1e-4f);
    std::reverse(shape.begin(), shape.end());
  }
  EXPECT_TRUE(Triangulate({{0, 0}, {1, 1}, {2, 2}}).empty()) << "no area";
  EXPECT_TRUE(Triangulate({{0, 0}, {1, 1}}).empty());
}

}  // namespace
