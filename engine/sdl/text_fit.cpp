#include "engine/sdl/text_fit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace engine::sdl {

namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // …

bool Inside(TextRenderer& renderer, std::string_view text, const TextStyle& style, int width, int height) {
  TextRenderer::Extent e = renderer.Measure(text, style);
  return e.width <= width && e.height <= height;
}

bool StartsCodePoint(unsigned char byte) { return (byte & 0xC0) != 0x80; }

// More code points than any text that fits the box can hold at `pixelSize`: lines of the box
// times letters a line, taking a letter to be at least a seventh of the size wide, doubled for
// marks and joiners that take no room. A longer text cannot fit, so nothing past this is laid out.
size_t MostCodePointsThatCanFit(const TextStyle& style, int width, int height) {
  const float lineHeight = style.pixelSize * (style.lineSpacing > 0 ? style.lineSpacing : 1.2f);
  const size_t lines = style.rtl ? static_cast<size_t>(std::max(1.0f, height / std::max(1.0f, lineHeight))) : 1;
  const size_t perLine = static_cast<size_t>(std::max(1.0f, width / std::max(1.0f, style.pixelSize / 7.0f)));
  return 2 * lines * perLine + 16;
}

// The byte length of the first `count` code points of `text` (all of it when shorter).
size_t BytesOfCodePoints(std::string_view text, size_t count) {
  size_t seen = 0;
  for (size_t i = 0; i < text.size(); ++i)
    if (StartsCodePoint(static_cast<unsigned char>(text[i])) && seen++ == count) return i;
  return text.size();
}

bool IsBreak(char c) { return c == ' ' || c == '\n' || c == '\t'; }

}  // namespace

std::string CutToFit(TextRenderer& renderer, std::string_view text, TextStyle style, int width, int height) {
  if (style.rtl) style.wrapWidth = width;
  text = text.substr(0, BytesOfCodePoints(text, MostCodePointsThatCanFit(style, width, height)));
  // Where a cut may fall: after each word, or after each letter of a text that is one word.
  std::vector<size_t> ends;
  for (size_t i = 1; i < text.size(); ++i)
    if (IsBreak(text[i]) && !IsBreak(text[i - 1])) ends.push_back(i);
  if (ends.empty())
    for (size_t i = 1; i < text.size(); ++i)
      if (StartsCodePoint(static_cast<unsigned char>(text[i]))) ends.push_back(i);
  auto shown = [&](size_t end) { return std::string(text.substr(0, end)) + std::string(kEllipsis); };
  // A longer start never takes less room, so the longest that fits is found by halving.
  int low = 0, high = static_cast<int>(ends.size()) - 1, best = -1;
  while (low <= high) {
    const int mid = (low + high) / 2;
    if (Inside(renderer, shown(ends[mid]), style, width, height)) {
      best = mid;
      low = mid + 1;
    } else {
      high = mid - 1;
    }
  }
  if (best >= 0) return shown(ends[best]);
  return Inside(renderer, kEllipsis, style, width, height) ? std::string(kEllipsis) : std::string();
}

TextFit FitText(TextRenderer& renderer, std::string_view text, TextStyle style, int width, int height) {
  TextFit fit{style.pixelSize, true};
  if (text.empty()) return fit;
  if (style.rtl) style.wrapWidth = width;
  const int floor = std::max(1, static_cast<int>(std::floor(style.pixelSize * kSmallestTextScale)));
  // Longer than the box can hold even at the floor: nothing needs laying out to know it.
  TextStyle atFloor = style;
  atFloor.pixelSize = floor;
  if (text.size() > MostCodePointsThatCanFit(atFloor, width, height) &&
      BytesOfCodePoints(text, MostCodePointsThatCanFit(atFloor, width, height)) < text.size())
    return {floor, false};
  if (Inside(renderer, text, style, width, height)) return fit;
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

const FittedText& TextFitter::Fit(TextRenderer& renderer, std::string_view text, const TextStyle& style, int width,
                                  int height) {
  char numbers[96];
  std::snprintf(numbers, sizeof numbers, "\x1f%d %d %d %d %d %d", style.pixelSize, style.bold ? 1 : 0,
                style.rtl ? 1 : 0, static_cast<int>(std::lround(style.lineSpacing * 1000)), width, height);
  probe_.assign(text);
  probe_.append(numbers);
  if (auto it = fits_.find(probe_); it != fits_.end()) {
    it->second.used = true;
    return it->second.fitted;
  }
  const TextFit fit = FitText(renderer, text, style, width, height);
  FittedText fitted{fit.pixelSize, false, {}};
  // Only right-to-left text is cut: plain text holds lines already in drawing order, whose start
  // is not where reading starts.
  if (!fit.fits && style.rtl) {
    TextStyle atFloor = style;
    atFloor.pixelSize = fit.pixelSize;
    fitted.cut = true;
    fitted.shown = CutToFit(renderer, text, atFloor, width, height);
  }
  return fits_.emplace(probe_, Entry{std::move(fitted), true}).first->second.fitted;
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
