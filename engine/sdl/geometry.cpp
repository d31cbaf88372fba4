#include "engine/sdl/geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine::sdl {

namespace {

float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

float SignedArea(const std::vector<Vec2>& p) {
  float area = 0;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) area += p[j].x * p[i].y - p[i].x * p[j].y;
  return area / 2;
}

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  float d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
  bool negative = d1 < 0 || d2 < 0 || d3 < 0;
  bool positive = d1 > 0 || d2 > 0 || d3 > 0;
  return !(negative && positive);
}

}  // namespace

int ArcSegments(float radiusPixels) {
  if (radiusPixels <= 0.5f) return 1;
  return std::clamp(static_cast<int>(std::sqrt(radiusPixels) * 1.5f), 3, 24);
}

void RoundedRectOutline(const Rect& r, float radius, int segments, std::vector<Vec2>& out) {
  radius = std::clamp(radius, 0.0f, std::min(r.w, r.h) / 2);
  segments = std::max(segments, 1);
  // Corner centres, visited clockwise on screen starting at the top left; each arc sweeps a
  // quarter turn.
  const Vec2 centres[4] = {{r.x + radius, r.y + radius},
                           {r.x + r.w - radius, r.y + radius},
                           {r.x + r.w - radius, r.y + r.h - radius},
                           {r.x + radius, r.y + r.h - radius}};
  const float pi = std::numbers::pi_v<float>;
  out.clear();
  out.reserve(static_cast<size_t>(4 * (segments + 1)));
  for (int corner = 0; corner < 4; ++corner) {
    float start = pi + corner * pi / 2;
    for (int i = 0; i <= segments; ++i) {
      float a = start + (pi / 2) * static_cast<float>(i) / static_cast<float>(segments);
      out.push_back({centres[corner].x + radius * std::cos(a), centres[corner].y + radius * std::sin(a)});
    }
  }
}

void EllipseOutline(Vec2 centre, Vec2 radii, int segments, std::vector<Vec2>& out) {
  segments = std::max(segments, 3);
  out.clear();
  out.reserve(static_cast<size_t>(segments));
  const float step = 2 * std::numbers::pi_v<float> / static_cast<float>(segments);
  for (int i = 0; i < segments; ++i) {
    float a = step * static_cast<float>(i);
    out.push_back({centre.x + radii.x * std::cos(a), centre.y + radii.y * std::sin(a)});
  }
}

std::vector<int> Triangulate(const std::vector<Vec2>& polygon) {
  std::vector<int> out;
  if (polygon.size() < 3) return out;
  float area = SignedArea(polygon);
  if (std::abs(area) < 1e-6f) return out;
  // Work on a counter-clockwise (in y-up terms: positive area) ring of indices.
  std::vector<int> ring(polygon.size());
  for (size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<int>(area > 0 ? i : ring.size() - 1 - i);
  out.reserve((polygon.size() - 2) * 3);
  size_t guard = ring.size() * ring.size();
  size_t i = 0;
  while (ring.size() > 3 && guard-- > 0) {
    size_t n = ring.size();
    int a = ring[(i + n - 1) % n], b = ring[i % n], c = ring[(i + 1) % n];
    bool ear = Cross(polygon[a], polygon[b], polygon[c]) > 0;
    for (size_t k = 0; ear && k < n; ++k) {
      int p = ring[k];
      if (p == a || p == b || p == c) continue;
      if (InTriangle(polygon[p], polygon[a], polygon[b], polygon[c])) ear = false;
    }
    if (ear) {
      out.insert(out.end(), {a, b, c});
      ring.erase(ring.begin() + static_cast<long>(i % n));
      i = 0;
    } else {
      ++i;
      if (i >= n) i = 0;
    }
  }
  // Self-intersecting input can leave no ear; fill the rest as a fan so something is drawn.
  for (size_t k = 1; ring.size() > 3 && k + 1 < ring.size(); ++k)
    out.insert(out.end(), {ring[0], ring[k], ring[k + 1]});
  if (ring.size() == 3) out.insert(out.end(), {ring[0], ring[1], ring[2]});
  return out;
}

void ConvexRows(const std::vector<Vec2>& outline, std::vector<SDL_Rect>& out) {
  out.clear();
  const size_t n = outline.size();
  if (n < 3) return;
  float top = outline[0].y, bottom = outline[0].y;
  for (Vec2 p : outline) {
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  const int firstRow = static_cast<int>(std::ceil(top - 0.5f));
  const int lastRow = static_cast<int>(std::floor(bottom - 0.5f));
  if (lastRow < firstRow) return;
  // Each edge visits only the rows whose centre line it crosses (not every row every edge), so an
  // outline of many points costs its rows plus its points. Where an edge crosses a row, and the
  // test for it, are as when every edge is tried on every row.
  thread_local std::vector<float> lefts, rights;
  const size_t rows = static_cast<size_t>(lastRow - firstRow) + 1;
  lefts.assign(rows, INFINITY);
  rights.assign(rows, -INFINITY);
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const Vec2 a = outline[j], b = outline[i];
    // A level edge crosses no row's centre line; one not a number adds nothing either way.
    if (a.y == b.y || !std::isfinite(a.y) || !std::isfinite(b.y)) continue;
    const float lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
    // Rows a pixel either side of the edge's span are tried too, with the exact test below.
    const int from = std::max(firstRow, static_cast<int>(std::floor(lo - 0.5f)) - 1);
    const int to = std::min(lastRow, static_cast<int>(std::ceil(hi - 0.5f)) + 1);
    for (int row = from; row <= to; ++row) {
      const float y = static_cast<float>(row) + 0.5f;
      if ((a.y <= y) == (b.y <= y)) continue;  // the edge does not cross this row's centre line
      const float x = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
      const size_t k = static_cast<size_t>(row - firstRow);
      lefts[k] = std::min(lefts[k], x);
      rights[k] = std::max(rights[k], x);
    }
  }
  for (size_t k = 0; k < rows; ++k) {
    const float left = lefts[k], right = rights[k];
    if (!(left < right)) continue;
    const int x0 = static_cast<int>(std::lround(left)), x1 = static_cast<int>(std::lround(right));
    if (x1 > x0) out.push_back({x0, firstRow + static_cast<int>(k), x1 - x0, 1});
  }
}

std::vector<int> RingTriangles(int pointsPerOutline) {
  std::vector<int> out;
  out.reserve(static_cast<size_t>(pointsPerOutline) * 6);
  for (int i = 0; i < pointsPerOutline; ++i) {
    int j = (i + 1) % pointsPerOutline;
    int o0 = i, o1 = j, i0 = pointsPerOutline + i, i1 = pointsPerOutline + j;
    out.insert(out.end(), {o0, o1, i1, o0, i1, i0});
  }
  return out;
}

}  // namespace engine::sdl
