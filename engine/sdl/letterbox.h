#pragma once
// The 16:9 area of a window or frame that the game draws into, with bars on the other sides,
// and the mapping between its pixels and on-screen reference coordinates (1920x1080, origin top
// left, y down). Pure functions, so input mapping and drawing agree by construction.

#include "engine/math.h"

namespace engine::sdl {

struct Letterbox {
  Rect area;        // the 16:9 area in window (or frame) pixels
  float scale = 1;  // pixels per reference pixel
};

// Strips along the window's edges that a display cutout or rounded corners take (pixels).
struct SafeInsets {
  float left = 0, top = 0, right = 0, bottom = 0;
};

// The largest 16:9 area that fits a width x height window inside its safe area, centred there. A
// zero-sized window (or safe area) gives a zero-sized area (scale 0).
Letterbox FitLetterbox(float width, float height, const SafeInsets& safe = {});

// A window point to reference coordinates. Points on the bars map outside 0..1920 x 0..1080.
Vec2 WindowToReference(const Letterbox& box, Vec2 window);
// A reference point to window pixels.
Vec2 ReferenceToWindow(const Letterbox& box, Vec2 reference);
// A reference rectangle to window pixels.
Rect ReferenceToWindow(const Letterbox& box, const Rect& reference);

}  // namespace engine::sdl
