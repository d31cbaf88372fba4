#pragma once
// Filled shapes in output pixels, made of the draw calls the software renderer fills fastest:
// convex shapes as rows of one-pixel-high rectangles, other outlines as triangles, and a band one
// pixel wide outside an edge fading to transparent for soft edges without multisampling, which
// the software renderer does not have.

#include <vector>

#include "engine/math.h"
#include "engine/sdl/draw_calls.h"

namespace engine::sdl {

class Fills {
 public:
  explicit Fills(DrawCalls& calls) : calls_(calls) {}

  void Polygon(const std::vector<Vec2>& points, Color color);
  void Convex(const std::vector<Vec2>& outline, Color color, bool soften = true);
  // The band outside an outline, from the colour to transparent.
  void Feather(const std::vector<Vec2>& outline, Color color);
  // Between two outlines of as many points (a border), softened outside.
  void Ring(const std::vector<Vec2>& outer, const std::vector<Vec2>& inner, Color color);
  void RoundedRect(const Rect& r, float radius, Color color);
  void Ellipse(Vec2 centre, Vec2 radii, Color color);

 private:
  DrawCalls& calls_;
  // Reused every frame so that drawing does not allocate once warmed up.
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<Vec2> outline_;
  std::vector<SDL_Rect> rects_;
};

}  // namespace engine::sdl
