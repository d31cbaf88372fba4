#pragma once
// Laying out right-to-left text: a paragraph is broken into lines in logical order (at spaces;
// a word is split only when it alone is wider than the line), then each line is reordered by
// the Unicode bidirectional algorithm (FriBidi) into visual runs. Each run is one direction and
// is shaped as a whole by the font code, so numbers, Latin words, marks and ZWNJ stay right.
//
// Widths come from a measuring function, so the layout can be checked without a font.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::sdl {

// A stretch of one line in one direction. `text` is in logical order (the shaper reverses an
// right-to-left run itself); runs are listed left to right as they appear on screen.
struct TextRun {
  std::string text;  // UTF-8
  bool rtl = false;
  // The four-letter script name for the shaper: "Arab", "Latn" or "Zyyy" (digits, punctuation).
  const char* script = "Zyyy";
  int width = 0;  // pixels, from the measuring function
};

struct TextLine {
  std::vector<TextRun> runs;  // left to right on screen
  int width = 0;
};

// Width in pixels of a run of UTF-8 text shaped in one direction and script.
using MeasureRun = std::function<int(const std::string& text, bool rtl, const char* script)>;

// Lays out logical text with a right-to-left base direction: "\n" starts a new paragraph, lines
// are at most `maxWidth` pixels wide where the words allow (0 or less: no wrapping).
std::vector<TextLine> LayoutRtlText(std::string_view text, int maxWidth, const MeasureRun& measure);

// Lays out text drawn exactly as given, left to right: one run per "\n"-separated line.
std::vector<TextLine> LayoutPlainText(std::string_view text, const MeasureRun& measure);

// UTF-8 to code points and back; invalid bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace engine::sdl
