#pragma once
// Text that is too big for its widget is drawn smaller: the largest whole pixel size that fits
// the widget's rectangle, down to a floor. Right-to-left text is wrapped again at each size, so
// a long line may fit on two lines before it has to shrink. Text that would not fit even at the
// floor is a content fault the layout test finds before a player does; text from outside the
// content (a gift's reason, a mod's line) can still be that long, so it is drawn at the floor,
// cut after the last word that fits and ended with "…", and never wider or taller than its box.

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

// The longest start of `text`, cut at a word (or, for a single word, a letter) and ended with
// "…", that fits width x height in `style` (its pixelSize is the size to draw at). Empty when not
// even "…" fits. Its cost follows the size of the box, not of the text.
std::string CutToFit(TextRenderer& renderer, std::string_view text, TextStyle style, int width, int height);

// What a widget draws: the size, and the text itself unless it had to be cut.
struct FittedText {
  int pixelSize = 0;
  bool cut = false;
  std::string shown;  // the cut text, when `cut`
};

// FitText (and CutToFit where even the floor is too big) with the answers kept, so that a frame of
// unchanged text measures nothing.
class TextFitter {
 public:
  const FittedText& Fit(TextRenderer& renderer, std::string_view text, const TextStyle& style, int width, int height);
  // Forgets answers not asked for since the last call (texts that changed or went away).
  void EndFrame();

 private:
  struct Entry {
    FittedText fitted;
    bool used;
  };
  std::unordered_map<std::string, Entry> fits_;
  std::string probe_;
};

}  // namespace engine::sdl
