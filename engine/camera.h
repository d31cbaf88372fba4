#pragma once
// Orthographic camera. `orthographicSize` is half the height of the view in world units; the
// width follows from the aspect ratio of the screen (16:9 by the reference resolution). The
// camera that draws is the active one with the highest depth.

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

inline constexpr float kReferenceWidth = 1920.0f;
inline constexpr float kReferenceHeight = 1080.0f;

class Camera : public Component {
 public:
  float orthographicSize = 5.0f;
  float aspect = kReferenceWidth / kReferenceHeight;
  int depth = 0;
  Color background{0.45f, 0.7f, 0.95f, 1};

  void Fields(FieldVisitor& v) override {
    v.Field("orthographicSize", orthographicSize);
    v.Field("depth", depth);
    v.Field("background", background);
  }

  float HalfWidth() const { return orthographicSize * aspect; }
  // Screen point in reference coordinates (origin top left, y down) to world (y up), at z 0.
  Vec3 ScreenToWorld(Vec2 screen) const;
  Vec2 WorldToScreen(Vec3 world) const;
};

}  // namespace engine
