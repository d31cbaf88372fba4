#include "engine/screen.h"

namespace engine {

Rect ScreenLayerFor(float width, float height) {
  // Compared as products, so that a screen of exactly 16:9 gives exactly the reference area.
  const double wide = static_cast<double>(width) * kReferenceHeight;
  const double tall = static_cast<double>(height) * kReferenceWidth;
  float w = kReferenceWidth, h = kReferenceHeight;
  if (width <= 0 || height <= 0) return {0, 0, w, h};
  if (wide > tall) w = static_cast<float>(kReferenceHeight * static_cast<double>(width) / height);
  if (wide < tall) h = static_cast<float>(kReferenceWidth * static_cast<double>(height) / width);
  return {(kReferenceWidth - w) / 2, (kReferenceHeight - h) / 2, w, h};
}

}  // namespace engine
