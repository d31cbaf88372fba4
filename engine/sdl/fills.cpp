#include "engine/sdl/fills.h"

#include <algorithm>
#include <cmath>

#include "engine/sdl/geometry.h"

namespace engine::sdl {

namespace {

// Vertices on whole pixels: the software renderer fills neighbouring triangles without gaps
// only when their shared edges sit on the pixel grid.
SDL_Vertex Vertex(Vec2 p, SDL_Color c) { return {{std::round(p.x), std::round(p.y)}, c, {0, 0}}; }

}  // namespace

void Fills::Polygon(const std::vector<Vec2>& points, Color color) {
  if (points.size() < 3 || color.a <= 0) return;
  SDL_Color c = ToSdl(color);
  vertices_.clear();
  for (Vec2 p : points) vertices_.push_back(Vertex(p, c));
  indices_ = Triangulate(points);
  if (indices_.empty()) return;
  calls_.Geometry(nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
           static_cast<int>(indices_.size()));
}

void Fills::Ring(const std::vector<Vec2>& outer, const std::vector<Vec2>& inner, Color color) {
  if (outer.size() != inner.size() || outer.size() < 3 || color.a <= 0) return;
  SDL_Color c = ToSdl(color);
  vertices_.clear();
  for (Vec2 p : outer) vertices_.push_back(Vertex(p, c));
  for (Vec2 p : inner) vertices_.push_back(Vertex(p, c));
  indices_ = RingTriangles(static_cast<int>(outer.size()));
  calls_.Geometry(nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
           static_cast<int>(indices_.size()));
  Feather(outer, color);
}

void Fills::Convex(const std::vector<Vec2>& outline, Color color, bool soften) {
  if (outline.size() < 3 || color.a <= 0) return;
  // Filled as one row of pixels at a time: a batch of one-pixel-high rectangles is the fastest
  // thing the software renderer fills, and rows never leave gaps between them.
  ConvexRows(outline, rects_);
  if (!rects_.empty()) {
    SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(calls_.renderer(), c.r, c.g, c.b, c.a);
    calls_.FillRects(rects_.data(), static_cast<int>(rects_.size()));
  }
  if (soften) Feather(outline, color);
}

void Fills::Feather(const std::vector<Vec2>& outline, Color color) {
  const size_t n = outline.size();
  if (n < 3) return;
  float area = 0;
  for (size_t i = 0, j = n - 1; i < n; j = i++) area += outline[j].x * outline[i].y - outline[i].x * outline[j].y;
  const float outward = area > 0 ? 1.0f : -1.0f;  // clockwise on screen has positive area here
  SDL_Color inside = ToSdl(color), outside = inside;
  outside.a = 0;
  vertices_.clear();
  for (Vec2 p : outline) vertices_.push_back(Vertex(p, inside));
  for (size_t i = 0; i < n; ++i) {
    // The outward normal at a point: the mean of its two edges' normals.
    Vec2 prev = outline[(i + n - 1) % n], here = outline[i], next = outline[(i + 1) % n];
    Vec2 a = here - prev, b = next - here;
    float la = a.Length(), lb = b.Length();
    Vec2 normal;
    if (la > 1e-4f) normal = normal + Vec2{a.y / la, -a.x / la};
    if (lb > 1e-4f) normal = normal + Vec2{b.y / lb, -b.x / lb};
    float ln = normal.Length();
    if (ln > 1e-4f) normal = normal * (outward / ln);
    const SDL_FPoint edge = vertices_[i].position;  // the snapped point the fill ends at
    vertices_.push_back({{edge.x + normal.x, edge.y + normal.y}, outside, {0, 0}});
  }
  indices_ = RingTriangles(static_cast<int>(n));
  calls_.Geometry(nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
           static_cast<int>(indices_.size()));
}

void Fills::RoundedRect(const Rect& r, float radius, Color color) {
  if (r.w <= 0 || r.h <= 0 || color.a <= 0) return;
  if (radius < 0.5f) {
    SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(calls_.renderer(), c.r, c.g, c.b, c.a);
    SDL_FRect f{r.x, r.y, r.w, r.h};
    calls_.FillRectF(f);
    return;
  }
  RoundedRectOutline(r, radius, ArcSegments(radius), outline_);
  Convex(outline_, color);
}

void Fills::Ellipse(Vec2 centre, Vec2 radii, Color color) {
  if (radii.x <= 0 || radii.y <= 0 || color.a <= 0) return;
  EllipseOutline(centre, radii, 4 * ArcSegments(std::max(radii.x, radii.y)), outline_);
  Convex(outline_, color);
}

}  // namespace engine::sdl
