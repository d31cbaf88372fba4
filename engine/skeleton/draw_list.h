#pragma once
// The posed skeleton as plain triangles for the front end. Positions are in skeleton space
// (x right, y up, skeleton units); the front end scales, flips and places them in the world or on
// the on-screen layer and draws each item with one SDL_RenderGeometry call.

#include <string>
#include <vector>

#include "engine/math.h"

namespace engine {

class Skeleton;

struct DrawVertex {
  Vec2 position;  // skeleton space
  Vec2 uv;        // image coordinates, 0..1 from the image's top-left corner; 0 for shapes
  Color color;    // slot colour times attachment colour
};

struct DrawItem {
  // An image item has the 4 corners of the image, in the order top-left, top-right,
  // bottom-right, bottom-left (uv (0,0), (1,0), (1,1), (0,1)), and 2 triangles. A shape item
  // has no image and any number of triangles.
  std::string image;  // image asset name; empty for a shape
  std::string slot;   // the slot it came from
  std::vector<DrawVertex> vertices;
  std::vector<int> indices;  // 3 per triangle, into `vertices`

  bool IsImage() const { return !image.empty(); }
};

struct DrawList {
  std::vector<DrawItem> items;  // back to front
};

// Segments used for a full ellipse; a rounded corner uses a quarter of them.
inline constexpr int kEllipseSegments = 48;

// Replaces `out` with one item per visible slot, in slot (draw) order. A slot shows nothing when
// it has no attachment or its colour is fully transparent.
void BuildDrawList(const Skeleton& skeleton, DrawList& out);

}  // namespace engine
