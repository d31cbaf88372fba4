/*
 * Checks the draw list as plain data, with no renderer. Skeletons are parsed from JSON text and
 * turned into items by BuildDrawList, and the items' order, corners, colours and triangles are
 * compared with values worked out by hand. A list shows the pose last applied, so a test that
 * moves the skeleton calls Update, Apply and BuildDrawList in that order. Each build replaces the
 * list's earlier items.
 */
#include "engine/skeleton/draw_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "skeletons.h"

using engine::DrawItem;
using engine::DrawList;
using engine::Skeleton;
using engine::Vec2;

namespace {

std::vector<std::string> SlotsOf(const DrawList& list) {
  std::vector<std::string> out;
  for (const auto& item : list.items) out.push_back(item.slot);
  return out;
}

// Covered area, counting each triangle as positive.
float Area(const DrawItem& item) {
  float sum = 0;
  // Half the cross product of two edges is a triangle's area. Comparing i + 2 with the size,
  // rather than subtracting from it, keeps an empty index list from wrapping the unsigned number.
  for (size_t i = 0; i + 2 < item.indices.size(); i += 3) {
    Vec2 a = item.vertices[item.indices[i]].position, b = item.vertices[item.indices[i + 1]].position,
         c = item.vertices[item.indices[i + 2]].position;
    sum += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
  }
  return sum;
}

// Corners go in vertex order: top left, top right, bottom right, bottom left, as seen before the
// bone or attachment is turned. The ASSERT leaves only this helper, so the calling test carries on
// after a wrong count.
void ExpectCorners(const DrawItem& item, std::vector<Vec2> corners) {
  ASSERT_EQ(item.vertices.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(testing::Message() << "corner " << i);
    ExpectNear(item.vertices[i].position, corners[i]);
  }
}

// Puts the attachment on a single bone at the origin, so the vertices show the attachment's own
// placement and nothing else. If nothing was drawn, the failure is recorded and a blank item
// returned, as items[0] would not exist.
DrawItem OnlyItem(const char* attachmentJson) {
  std::string text = std::string(R"({"bones": [{"name": "b"}], "slots": [{"name": "s", "bone": "b", "attachment": "a"}],
                                      "attachments": {"s": {"a": )") +
                     attachmentJson + "}}}";
  Skeleton s(ParseOrFail(text.c_str()));
  DrawList list;
  BuildDrawList(s, list);
  EXPECT_EQ(list.items.size(), 1u);
  return list.items.empty() ? DrawItem{} : list.items[0];
}

}  // namespace

TEST(SkeletonDrawList, ItemsFollowSlotOrderAndAHiddenSlotDisappears) {
  Skeleton s(ParseOrFail(kChain));
  DrawList list;
  BuildDrawList(s, list);
  EXPECT_EQ(SlotsOf(list), (std::vector<std::string>{"back", "sleeve", "eye"}));

  ASSERT_TRUE(s.SetAnimation(0, "blink", false));
  s.Update(0.8f);  // the eye's attachment is swapped to null at 0.75
  s.Apply();
  BuildDrawList(s, list);
  EXPECT_EQ(SlotsOf(list), (std::vector<std::string>{"back", "sleeve"}));

  s.SetData(nullptr);
  // Without data the build must empty the list, not leave the last pose's items in it.
  BuildDrawList(s, list);
  EXPECT_TRUE(list.items.empty());
}

TEST(SkeletonDrawList, ImageQuadSitsOnItsBoneWithPivotOffsetAndTint) {
  Skeleton s(ParseOrFail(kChain));
  DrawList list;
  BuildDrawList(s, list);
  ASSERT_EQ(list.items.size(), 3u);
  const DrawItem& sleeve = list.items[1];
  ASSERT_TRUE(sleeve.IsImage());
  EXPECT_EQ(sleeve.image, "sleeve_img");
  // Pivot (0, 0) puts the bottom-left corner on the offset (5, 0) from arm at (10, 0).
  ExpectCorners(sleeve, {{15, 2}, {19, 2}, {19, 0}, {15, 0}});
  // Texture coordinates start at the top left, while positions count upwards from the bottom.
  EXPECT_EQ(sleeve.vertices[0].uv, (Vec2{0, 0}));
  EXPECT_EQ(sleeve.vertices[2].uv, (Vec2{1, 1}));
  EXPECT_EQ(sleeve.indices, (std::vector<int>{0, 1, 2, 0, 2, 3}));
  // Slot colour (1, 0.5, 1, 1) times attachment colour (0.5, 1, 1, 0.5).
  EXPECT_EQ(sleeve.vertices[3].color, (engine::Color{0.5f, 0.5f, 1, 0.5f}));

  // With arm turned to 180 degrees and stretched twice along its x axis at (0, 15).
  ASSERT_TRUE(s.SetAnimation(0, "bend", false));
  s.Update(1);
  s.Apply();
  BuildDrawList(s, list);
  // The corners in arm's space are (5, 2), (9, 2), (9, 0) and (5, 0). Doubling x gives 10 and 18,
  // the half turn negates both axes, and adding (0, 15) takes the first corner to (-10, 13).
  ExpectCorners(list.items[1], {{-10, 13}, {-18, 13}, {-18, 15}, {-10, 15}});

  const DrawItem& back = list.items[0];
  EXPECT_FALSE(back.IsImage());
  EXPECT_EQ(back.vertices[0].color, (engine::Color{1, 0, 0, 1}));
}

TEST(SkeletonDrawList, ShapesAreTessellatedToTheirArea) {
  const float pi = std::numbers::pi_v<float>;
  struct Case {
    const char* attachment;
    float area;
    float tolerance;
  };
  // Straight-sided shapes must match to rounding error; curved ones are cut into segments, hence
  // the wider tolerances. Rounding the corners removes (4 - pi) * r * r: 8 - 0.215 = 7.785 for
  // radius 0.5. The arrow is a triangle of 8 less a notch of 2.
  const Case cases[] = {
      {R"({"type": "rect", "width": 4, "height": 3, "rotation": 30})", 12, 1e-4f},
      {R"({"type": "ellipse", "width": 4, "height": 2})", pi * 2 * 1, 0.02f},
      {R"({"type": "circle", "radius": 2})", pi * 4, 0.04f},
      {R"({"type": "roundedRect", "width": 4, "height": 2, "radius": 0.5})", 8 - (4 - pi) * 0.25f, 0.01f},
      // A radius larger than half the short side is limited to it: a stadium.
      {R"({"type": "roundedRect", "width": 4, "height": 2, "radius": 5})", 2 * 2 + pi, 0.02f},
      // Concave outlines, both windings: an L and an arrow.
      {R"({"type": "polygon", "points": [[0,0], [3,0], [3,1], [1,1], [1,3], [0,3]]})", 5, 1e-4f},
      {R"({"type": "polygon", "points": [[0,3], [1,3], [1,1], [3,1], [3,0], [0,0]]})", 5, 1e-4f},
      {R"({"type": "polygon", "points": [[0,0], [2,1], [4,0], [2,4]]})", 6, 1e-4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attachment);
    DrawItem item = OnlyItem(c.attachment);
    EXPECT_FALSE(item.IsImage());
    EXPECT_EQ(item.indices.size() % 3, 0u);
    // An ASSERT, because Area would read past the vertices with a bad index.
    for (int i : item.indices) ASSERT_LT(static_cast<size_t>(i), item.vertices.size());
    EXPECT_NEAR(Area(item), c.area, c.tolerance);
  }
}

TEST(SkeletonDrawList, ShapesArePlacedByOffsetRotationAndPivot) {
  // An ellipse's outline stays at its radius around the offset point.
  DrawItem circle = OnlyItem(R"({"type": "circle", "radius": 2, "x": 5, "y": -1})");
  ASSERT_EQ(circle.vertices.size(), static_cast<size_t>(engine::kEllipseSegments + 1));
  // Vertex 0 is the extra one beyond the rim's kEllipseSegments, so the distance check starts at
  // 1.
  for (size_t i = 1; i < circle.vertices.size(); ++i)
    EXPECT_NEAR((circle.vertices[i].position - Vec2{5, -1}).Length(), 2, 1e-4);

  // A rect turned 90 degrees about its bottom-left corner.
  DrawItem rect = OnlyItem(R"({"type": "rect", "width": 4, "height": 2, "pivot": [0, 0], "rotation": 90})");
  // A quarter turn takes (x, y) to (-y, x), so the top right corner (4, 2) lands on (-2, 4).
  ExpectCorners(rect, {{-2, 0}, {-2, 4}, {0, 4}, {0, 0}});

  // A transparent colour draws nothing.
  Skeleton s(ParseOrFail(R"({"bones": [{"name": "b"}], "slots": [{"name": "s", "bone": "b", "attachment": "a",
      "color": [1, 1, 1, 0]}], "attachments": {"s": {"a": {"type": "rect", "width": 1, "height": 1}}}})"));
  DrawList list;
  BuildDrawList(s, list);
  EXPECT_TRUE(list.items.empty());
}
