#pragma once
// Text that is too big for its widget is drawn smaller: the largest whole pixel size that fits
// the widget's rectangle, down to a floor. Right-to-left text is wrapped again at each size, so
// a long line may fit on two lines before it has to shrink. Text that would not fit even at the
// floor is a content fault; the layout test finds it before a player does.

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/sdl/text_renderer.h"

namespace engine::sdl {

// The smallest size text is shrunk to, as a part of its own size.
inline constexpr float kSmallestTextScale = 0.7f;

struct TextFit {
  int pixelSize = 0;  // the size to draw at
  bool fits = true;   // false: even at the floor the text is wider or taller than the box
};

// The fitted size of `text` in `style` (its pixelSize is the size asked for; wrapWidth is set
// from `width` for right-to-left text) inside width x height pixels.
TextFit FitText(TextRenderer& renderer, std::string_view text, TextStyle style, int width, int height);

// FitText with its answers kept, so that a frame of unchanged text measures nothing.
class TextFitter {
 public:
  int PixelSize(TextRenderer& renderer, std::string_view text, const TextStyle& style, int width, int height);
  // Forgets answers not asked for since the last call (texts that changed or went away).
  void EndFrame();

 private:
  struct Entry {
    int pixelSize;
    bool used;
  };
  std::unordered_map<std::string, Entry> fits_;
  std::string probe_;
};

}  // namespace engine::sdl
