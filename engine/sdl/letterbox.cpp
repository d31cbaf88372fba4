/*
 * Fits the reference picture into a window at one uniform scale and converts points and rectangles
 * between the two with the resulting offset and scale.
 */
#include "engine/sdl/letterbox.h"

#include "engine/camera.h"

namespace engine::sdl {

Letterbox FitLetterbox(float width, float height, const SafeInsets& safe) {
  float x0 = std::max(0.0f, safe.left), y0 = std::max(0.0f, safe.top);
  float sw = width - x0 - std::max(0.0f, safe.right), sh = height - y0 - std::max(0.0f, safe.bottom);
  if (sw <= 0 || sh <= 0) return {{0, 0, 0, 0}, 0};
  // The tighter axis sets the scale: 2000x1080 without insets gives min(1.04, 1) = 1, so the area
  // is 1920 wide and starts at x = 40.
  float scale = std::min(sw / kReferenceWidth, sh / kReferenceHeight);
  float w = kReferenceWidth * scale, h = kReferenceHeight * scale;
  return {{x0 + (sw - w) / 2, y0 + (sh - h) / 2, w, h}, scale};
}

Vec2 WindowToReference(const Letterbox& box, Vec2 window) {
  // Scale 0 marks an empty area; dividing by it is avoided here.
  if (box.scale <= 0) return {0, 0};
  return {(window.x - box.area.x) / box.scale, (window.y - box.area.y) / box.scale};
}

Vec2 ReferenceToWindow(const Letterbox& box, Vec2 reference) {
  return {box.area.x + reference.x * box.scale, box.area.y + reference.y * box.scale};
}

Rect ReferenceToWindow(const Letterbox& box, const Rect& reference) {
  Vec2 p = ReferenceToWindow(box, Vec2{reference.x, reference.y});
  return {p.x, p.y, reference.w * box.scale, reference.h * box.scale};
}

}  // namespace engine::sdl
