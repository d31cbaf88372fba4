#include "engine/sdl/screen_fit.h"

#include <algorithm>

#include "engine/screen.h"

namespace engine::sdl {

ScreenFit FitScreen(float width, float height, const SafeInsets& safe) {
  float x0 = std::max(0.0f, safe.left), y0 = std::max(0.0f, safe.top);
  float sw = width - x0 - std::max(0.0f, safe.right), sh = height - y0 - std::max(0.0f, safe.bottom);
  if (sw <= 0 || sh <= 0) return {{0, 0, 0, 0}, 0, {0, 0, kReferenceWidth, kReferenceHeight}};
  float scale = std::min(sw / kReferenceWidth, sh / kReferenceHeight);
  Rect layer = ScreenLayerFor(sw, sh);
  // The layer has the safe area's shape, so this is the safe area itself (to rounding); on a
  // 16:9 screen it is the 16:9 area exactly as scaled from the reference size.
  float w = layer.w * scale, h = layer.h * scale;
  return {{x0 + (sw - w) / 2, y0 + (sh - h) / 2, w, h}, scale, layer};
}

Vec2 WindowToReference(const ScreenFit& fit, Vec2 window) {
  if (fit.scale <= 0) return {0, 0};
  return {(window.x - fit.area.x) / fit.scale + fit.layer.x, (window.y - fit.area.y) / fit.scale + fit.layer.y};
}

Vec2 ReferenceToWindow(const ScreenFit& fit, Vec2 reference) {
  return {fit.area.x + (reference.x - fit.layer.x) * fit.scale, fit.area.y + (reference.y - fit.layer.y) * fit.scale};
}

Rect ReferenceToWindow(const ScreenFit& fit, const Rect& reference) {
  Vec2 p = ReferenceToWindow(fit, Vec2{reference.x, reference.y});
  return {p.x, p.y, reference.w * fit.scale, reference.h * fit.scale};
}

}  // namespace engine::sdl
