#pragma once
// How the on-screen layer (engine::ScreenLayerFor) lies on a window or frame: it fills the safe
// area, which a display cutout or rounded corners leave (those strips stay black), and the
// mapping between window pixels and reference coordinates (origin at the reference area's top
// left, y down). Pure functions, so input mapping and drawing agree by construction.

#include "engine/math.h"

namespace engine::sdl {

struct ScreenFit {
  Rect area;        // where the picture goes, in window (or frame) pixels: the safe area
  float scale = 1;  // pixels per reference pixel
  Rect layer{0, 0, 1920, 1080};  // what `area` shows, in reference coordinates
};

// Strips along the window's edges that a display cutout or rounded corners take (pixels).
struct SafeInsets {
  float left = 0, top = 0, right = 0, bottom = 0;
};

// The on-screen layer fitted to a width x height window inside its safe area. A zero-sized
// window (or safe area) gives a zero-sized area (scale 0).
ScreenFit FitScreen(float width, float height, const SafeInsets& safe = {});

// A window point to reference coordinates. Points in the cutout map outside the layer.
Vec2 WindowToReference(const ScreenFit& fit, Vec2 window);
// A reference point to window pixels.
Vec2 ReferenceToWindow(const ScreenFit& fit, Vec2 reference);
// A reference rectangle to window pixels.
Rect ReferenceToWindow(const ScreenFit& fit, const Rect& reference);

}  // namespace engine::sdl
