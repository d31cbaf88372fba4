#pragma once
// Outlines and triangles for the shapes the front end fills (rounded rectangles, ellipses,
// polygons). Pure functions in pixel space; the renderer turns the triangles into vertices.
// Outlines are written into a caller's vector (cleared first) so a frame can reuse its buffers.

#include <SDL_rect.h>

#include <vector>

#include "engine/math.h"

namespace engine::sdl {

// The outline of a rectangle with rounded corners, clockwise on screen (y down) from the end of
// the top-left corner. The radius is limited to half the shorter side. `segments` points per
// corner arc (a radius of 0 gives the four corners). Two outlines made with the same segment
// count have the same number of points, so a ring can be built between them.
void RoundedRectOutline(const Rect& r, float radius, int segments, std::vector<Vec2>& out);

// The outline of an ellipse around `centre` with the given half-axes, `segments` points.
void EllipseOutline(Vec2 centre, Vec2 radii, int segments, std::vector<Vec2>& out);

// Points per quarter circle for a radius in pixels: enough that edges look round, few enough
// to stay cheap.
int ArcSegments(float radiusPixels);

// Triangles (index triples into `polygon`) covering a simple polygon of either winding, by ear
// clipping. Fewer than three points, or a polygon with no area, gives none.
std::vector<int> Triangulate(const std::vector<Vec2>& polygon);

// The pixel rows covered by a convex outline: one rectangle one pixel high per row, from the
// first to the last pixel whose centre lies inside.
void ConvexRows(const std::vector<Vec2>& outline, std::vector<SDL_Rect>& out);

// Triangles of the band between an outer and an inner outline with the same number of points
// (indices: outer points first, then inner ones).
std::vector<int> RingTriangles(int pointsPerOutline);

}  // namespace engine::sdl
