#pragma once
// Orthographic camera. `orthographicSize` is half the height of the view in world units on a
// 16:9 screen; `fit` says what a screen of another shape shows. The view covers the on-screen
// layer (World::screen). The camera that draws is the active one with the highest depth.

#include "engine/component.h"
#include "engine/math.h"
#include "engine/screen.h"

namespace engine {

class Camera : public Component {
 public:
  // Height: the view keeps its height and its width follows the screen, so a wider screen shows
  // more sideways and a taller one less. Whole: the 16:9 view is always shown whole, and the
  // screen adds to it sideways (a wider screen) or above and below (a taller one).
  enum class Fit { Height, Whole };

  float orthographicSize = 5.0f;
  Fit fit = Fit::Height;
  int depth = 0;
  Color background{0.45f, 0.7f, 0.95f, 1};

  void Fields(FieldVisitor& v) override;

  // Half the height and half the width of the view in world units, on the world's screen.
  float HalfHeight() const;
  float HalfWidth() const;
  // Screen point in reference coordinates (y down; see World::screen) to world (y up), at z 0.
  Vec3 ScreenToWorld(Vec2 screen) const;
  Vec2 WorldToScreen(Vec3 point) const;
};

template <>
struct EnumNames<Camera::Fit> {
  static constexpr const char* list[] = {"height", "whole"};
  static constexpr std::span<const char* const> names{list};
};

inline void Camera::Fields(FieldVisitor& v) {
  v.Field("orthographicSize", orthographicSize);
  v.Field("fit", fit);
  v.Field("depth", depth);
  v.Field("background", background);
}

}  // namespace engine
