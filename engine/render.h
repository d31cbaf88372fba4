#pragma once
// What the world shows: sprites from images and coloured shapes for content that has no image.
// Drawn by the camera in sort order (then by z, farther first); the front end does the drawing.

#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class SpriteRenderer : public Component {
 public:
  ImageAsset image;
  Color color;
  Vec2 size{1, 1};  // world units
  int sortingOrder = 0;
  bool flipX = false;
  // Horizontal drift against the camera (0 moves with the world, 1 stays with the camera).
  float parallax = 0;

  void Fields(FieldVisitor& v) override {
    v.Field("image", image);
    v.Field("color", color);
    v.Field("size", size);
    v.Field("sortingOrder", sortingOrder);
    v.Field("flipX", flipX);
    v.Field("parallax", parallax);
  }
};

class ShapeRenderer : public Component {
 public:
  enum class Shape { Rect, RoundedRect, Circle, Polygon };
  Shape shape = Shape::Rect;
  Color color;
  Vec2 size{1, 1};
  float cornerRadius = 0.1f;
  std::vector<Vec2> points;  // polygon, in local units
  int sortingOrder = 0;
  float parallax = 0;

  void Fields(FieldVisitor& v) override;
};

template <>
struct EnumNames<ShapeRenderer::Shape> {
  static constexpr const char* list[] = {"rect", "roundedRect", "circle", "polygon"};
  static constexpr std::span<const char* const> names{list};
};

inline void ShapeRenderer::Fields(FieldVisitor& v) {
  v.Field("shape", shape);
  v.Field("color", color);
  v.Field("size", size);
  v.Field("cornerRadius", cornerRadius);
  v.Field("points", points);
  v.Field("sortingOrder", sortingOrder);
  v.Field("parallax", parallax);
}

}  // namespace engine
