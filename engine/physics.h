#pragma once
// 2D bodies and colliders. Bodies are integrated in the fixed step: position += velocity * step.
// Colliders make an object tappable (OnClick) and can be tested against points.

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class Body2D : public Component {
 public:
  Vec2 velocity;
  void Fields(FieldVisitor& v) override { v.Field("velocity", velocity); }
};

class Collider2D : public Component {
 public:
  enum class Shape { Box, Circle };
  Shape shape = Shape::Box;
  Vec2 size{1, 1};
  Vec2 offset;
  float radius = 0.5f;

  void Fields(FieldVisitor& v) override;
  // Whether a world point lies inside (the object's scale applies).
  bool OverlapPoint(Vec2 worldPoint) const;
};

template <>
struct EnumNames<Collider2D::Shape> {
  static constexpr const char* list[] = {"box", "circle"};
  static constexpr std::span<const char* const> names{list};
};

inline void Collider2D::Fields(FieldVisitor& v) {
  v.Field("shape", shape);
  v.Field("size", size);
  v.Field("offset", offset);
  v.Field("radius", radius);
}

}  // namespace engine
