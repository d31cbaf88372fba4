#pragma once
// The on-screen layer's shape. Widgets are laid out on a 1920x1080 reference layer (origin top
// left, y down); a screen of another shape widens the layer (a wider screen) or heightens it (a
// taller one) about the reference area, so the reference area always lies whole and centred in
// it and one reference pixel stays one size either way.

#include "engine/math.h"

namespace engine {

inline constexpr float kReferenceWidth = 1920.0f;
inline constexpr float kReferenceHeight = 1080.0f;

// The layer for a screen of width x height (any units): the reference area {0, 0, 1920, 1080}
// grown to the screen's shape about its centre, so its origin is above and left of the screen's
// top left corner on a screen that is not 16:9. A 16:9 (or empty) screen gives the reference area.
Rect ScreenLayerFor(float width, float height);

}  // namespace engine
