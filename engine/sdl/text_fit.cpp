/*
 * Shrinks text to its box by measuring it at trial sizes, and remembers the results between
 * frames. FitText does the search; TextFitter calls it only when its map has no answer for the
 * same text, style values and box. EndFrame then drops the entries that went unused.
 */
#include "engine/sdl/text_fit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine::sdl {

namespace {

bool Inside(TextRenderer& renderer, std::string_view text, const TextStyle& style, int width, int height) {
  TextRenderer::Extent e = renderer.Measure(text, style);
  return e.width <= width && e.height <= height;
}

}  // namespace

TextFit FitText(TextRenderer& renderer, std::string_view text, TextStyle style, int width, int height) {
  TextFit fit{style.pixelSize, true};
  if (text.empty()) return fit;
  if (style.rtl) style.wrapWidth = width;
  if (Inside(renderer, text, style, width, height)) return fit;
  // At least 1, so 0 stays free to mean that no size fitted. A size of 15 gives 10.5, cut to 10:
  // the search covers 10 to 14 and tries 12 first.
  const int floor = std::max(1, static_cast<int>(std::floor(style.pixelSize * kSmallestTextScale)));
  // Bigger sizes never take less room, so the largest size that fits is found by halving.
  int low = floor, high = style.pixelSize - 1;
  int best = 0;
  while (low <= high) {
    const int mid = (low + high) / 2;
    style.pixelSize = mid;
    if (Inside(renderer, text, style, width, height)) {
      best = mid;
      low = mid + 1;
    } else {
      high = mid - 1;
    }
  }
  if (best == 0) return {floor, false};
  return {best, true};
}

int TextFitter::PixelSize(TextRenderer& renderer, std::string_view text, const TextStyle& style, int width,
                          int height) {
  char numbers[96];
  // Line spacing enters the key in thousandths: 1.25 becomes 1250.
  std::snprintf(numbers, sizeof numbers, "\x1f%d %d %d %d %d %d", style.pixelSize, style.bold ? 1 : 0,
                style.rtl ? 1 : 0, static_cast<int>(std::lround(style.lineSpacing * 1000)), width, height);
  probe_.assign(text);
  probe_.append(numbers);
  if (auto it = fits_.find(probe_); it != fits_.end()) {
    it->second.used = true;
    return it->second.pixelSize;
  }
  const int size = FitText(renderer, text, style, width, height).pixelSize;
  // Starts as used, so the next EndFrame keeps it and only clears the mark.
  fits_.emplace(probe_, Entry{size, true});
  return size;
}

void TextFitter::EndFrame() {
  for (auto it = fits_.begin(); it != fits_.end();) {
    if (!it->second.used) {
      it = fits_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

}  // namespace engine::sdl
