/*
 * Converts a posed skeleton into coloured triangles, one item per visible slot. BuildDrawList
 * walks the slots in order and passes each attachment with its bone's world transform to
 * BuildItem. That makes the shape in the attachment's own space, using Fan for convex outlines and
 * Triangulate for free polygons, and then moves every vertex into skeleton space. Nothing is posed
 * here, so the skeleton's world transforms must be up to date before the call.
 */
#include "engine/skeleton/draw_list.h"

#include <cmath>
#include <numbers>

#include "engine/skeleton/skeleton.h"

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Twice the signed area of the triangle o, a, b, positive when it runs counter-clockwise with y
// up: (0,0), (1,0), (0,1) gives 1.
float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Triangles of a simple polygon by ear clipping, either winding. Degenerate outlines fall back
// to a fan so something is drawn.
std::vector<int> Triangulate(const std::vector<Vec2>& pts) {
  int n = static_cast<int>(pts.size());
  std::vector<int> out;
  if (n < 3) return out;
  // The sum is twice the polygon's signed area. Its sign, multiplied into the later tests, makes
  // clockwise outlines pass the same checks as counter-clockwise ones.
  float area = 0;
  for (int i = 0; i < n; ++i) area += Cross({0, 0}, pts[i], pts[(i + 1) % n]);
  float sign = area < 0 ? -1.0f : 1.0f;
  std::vector<int> left(n);
  for (int i = 0; i < n; ++i) left[i] = i;
  auto inside = [&](Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Points on an edge count as inside, so a corner that touches the candidate ear also blocks
    // it.
    return sign * Cross(a, b, p) >= 0 && sign * Cross(b, c, p) >= 0 && sign * Cross(c, a, p) >= 0;
  };
  while (left.size() > 3) {
    bool clipped = false;
    size_t m = left.size();
    for (size_t i = 0; i < m && !clipped; ++i) {
      // For a square 0, 1, 2, 3 the first ear is 3, 0, 1, which removes corner 0 and leaves 1, 2,
      // 3 as the final triangle.
      int ia = left[(i + m - 1) % m], ib = left[i], ic = left[(i + 1) % m];
      if (sign * Cross(pts[ia], pts[ib], pts[ic]) <= 0) continue;  // reflex or flat corner
      bool empty = true;
      for (int j : left)
        if (j != ia && j != ib && j != ic && inside(pts[j], pts[ia], pts[ib], pts[ic])) empty = false;
      if (!empty) continue;
      out.insert(out.end(), {ia, ib, ic});
      left.erase(left.begin() + static_cast<long>(i));
      clipped = true;
    }
    // Without an ear the list would stay the same size and the loop would not end.
    if (!clipped) break;
  }
  if (left.size() == 3) {
    out.insert(out.end(), {left[0], left[1], left[2]});
  } else {
    for (size_t i = 1; i + 1 < left.size(); ++i) out.insert(out.end(), {left[0], left[i], left[i + 1]});
  }
  return out;
}

// A convex outline as a fan around its centre.
void Fan(const std::vector<Vec2>& outline, Vec2 centre, DrawItem& item) {
  // The indices count from 0 with the centre first, so the item must have no vertices yet. The
  // modulo closes the ring by joining the last outline point to the first.
  item.vertices.push_back({centre, {}, {}});
  for (Vec2 p : outline) item.vertices.push_back({p, {}, {}});
  int n = static_cast<int>(outline.size());
  for (int i = 0; i < n; ++i) item.indices.insert(item.indices.end(), {0, 1 + i, 1 + (i + 1) % n});
}

// The outline of a rounded box from (x0, y0) to (x1, y1), counter-clockwise.
std::vector<Vec2> RoundedOutline(float x0, float y0, float x1, float y1, float radius) {
  // The radius is held to half the shorter side, so a 100 by 40 box asking for 30 gets 20 and its
  // corners do not overlap.
  float r = std::min({radius, (x1 - x0) / 2, (y1 - y0) / 2});
  std::vector<Vec2> out;
  constexpr int kCorner = kEllipseSegments / 4;
  // The order is bottom-right, top-right, top-left, bottom-left, matching start angles of -90, 0,
  // 90 and 180 degrees.
  const Vec2 centres[4] = {{x1 - r, y0 + r}, {x1 - r, y1 - r}, {x0 + r, y1 - r}, {x0 + r, y0 + r}};
  for (int c = 0; c < 4; ++c) {
    float start = -kPi / 2 + static_cast<float>(c) * kPi / 2;  // bottom-right corner starts pointing down
    // Both ends of the arc are included, 13 points per corner, and the straight sides arise
    // between one corner's last point and the next one's first.
    for (int s = 0; s <= kCorner; ++s) {
      float a = start + static_cast<float>(s) * (kPi / 2) / kCorner;
      out.push_back({centres[c].x + r * std::cos(a), centres[c].y + r * std::sin(a)});
    }
  }
  return out;
}

void BuildItem(const AttachmentData& a, const Affine& bone, Color color, DrawItem& item) {
  Affine local = bone * Affine::Compose(a.offset, a.rotation, {1, 1});
  // The pivot is a fraction of the size and becomes the local origin: width 100 with pivot 0.5
  // spans -50 to 50.
  float x0 = -a.pivot.x * a.width, y0 = -a.pivot.y * a.height;
  float x1 = x0 + a.width, y1 = y0 + a.height;
  switch (a.type) {
    case AttachmentType::Image:
      item.image = a.image;
      item.vertices = {{{x0, y1}, {0, 0}, {}}, {{x1, y1}, {1, 0}, {}}, {{x1, y0}, {1, 1}, {}}, {{x0, y0}, {0, 1}, {}}};
      item.indices = {0, 1, 2, 0, 2, 3};
      break;
    case AttachmentType::Rect:
      item.vertices = {{{x0, y1}, {}, {}}, {{x1, y1}, {}, {}}, {{x1, y0}, {}, {}}, {{x0, y0}, {}, {}}};
      item.indices = {0, 1, 2, 0, 2, 3};
      break;
    case AttachmentType::RoundedRect:
      Fan(RoundedOutline(x0, y0, x1, y1, a.radius), {(x0 + x1) / 2, (y0 + y1) / 2}, item);
      break;
    case AttachmentType::Ellipse: {
      std::vector<Vec2> outline;
      Vec2 c{(x0 + x1) / 2, (y0 + y1) / 2};
      for (int s = 0; s < kEllipseSegments; ++s) {
        float t = 2 * kPi * static_cast<float>(s) / kEllipseSegments;
        outline.push_back({c.x + a.width / 2 * std::cos(t), c.y + a.height / 2 * std::sin(t)});
      }
      Fan(outline, c, item);
      break;
    }
    case AttachmentType::Polygon:
      // Polygon points are taken as they are; pivot, width and height do not move them.
      for (Vec2 p : a.points) item.vertices.push_back({p, {}, {}});
      item.indices = Triangulate(a.points);
      break;
  }
  for (auto& v : item.vertices) {
    v.position = local.Apply(v.position);
    v.color = color;
  }
}

}  // namespace

void BuildDrawList(const Skeleton& skeleton, DrawList& out) {
  // Clearing comes before the data check, so a skeleton without data leaves an empty list and not
  // the previous one.
  out.items.clear();
  const auto& data = skeleton.Data();
  if (!data) return;
  const auto& slots = skeleton.SlotPoses();
  const auto& world = skeleton.WorldTransforms();
  for (size_t i = 0; i < slots.size(); ++i) {
    const AttachmentData* a = slots[i].attachment;
    if (!a) continue;
    Color color = Multiply(slots[i].color, a->color);
    if (color.a <= 0) continue;
    DrawItem item;
    item.slot = data->slots[i].name;
    BuildItem(*a, world[data->slots[i].bone], color, item);
    out.items.push_back(std::move(item));
  }
}

}  // namespace engine
