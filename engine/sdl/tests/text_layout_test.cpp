// Line breaking and bidirectional runs, with a stand-in font: every code point is 10 px wide
// except marks and joiners, which take no room.

#include "engine/sdl/text_layout.h"

#include <gtest/gtest.h>

namespace {

using engine::sdl::DecodeUtf8;
using engine::sdl::EncodeUtf8;
using engine::sdl::LayoutPlainText;
using engine::sdl::LayoutRtlText;
using engine::sdl::TextLine;

int Width(const std::string& text, bool, const char*) {
  int w = 0;
  for (char32_t c : DecodeUtf8(text))
    w += (c == 0x200C || c == 0x200D || (c >= 0x064B && c <= 0x065F) || c == 0x0654) ? 0 : 10;
  return w;
}

std::string Trim(std::string s) {
  s.erase(0, s.find_first_not_of(' '));
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// The runs of a line, left to right on screen, without the spaces at their ends.
std::vector<std::string> VisualRuns(const TextLine& line) {
  std::vector<std::string> out;
  for (const auto& r : line.runs)
    if (!Trim(r.text).empty()) out.push_back(Trim(r.text));
  return out;
}

// The text of each line as logical text (lines here are all right to left, one run each).
std::vector<std::string> LineTexts(const std::vector<TextLine>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines) {
    std::string t;
    for (auto it = l.runs.rbegin(); it != l.runs.rend(); ++it) t += it->text;
    out.push_back(t);
  }
  return out;
}

// Runs are listed left to right on screen; each run's text is in logical order (the shaper
// lays a right-to-left run out itself).
TEST(RtlRuns, NumbersAndLatinKeepTheirOrderInsideRightToLeftText) {
  struct Case {
    const char* text;
    std::vector<std::string> leftToRight;
  };
  const Case cases[] = {
      {"قیمت ۱۲۵ سکه", {"سکه", "۱۲۵", "قیمت"}},
      {"قیمت 125 سکه", {"سکه", "125", "قیمت"}},
      {"نسخهٔ SDL2 و 2.20", {"2.20", "و", "SDL2", "نسخهٔ"}},
      {"امروز ۳ مشتری داریم.", {"مشتری داریم.", "۳", "امروز"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto lines = LayoutRtlText(c.text, 0, Width);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(VisualRuns(lines[0]), c.leftToRight);
  }
}

TEST(RtlRuns, EachRunHasOneDirectionAndScript) {
  auto lines = LayoutRtlText("نسخهٔ SDL2 و 2.20", 0, Width);
  ASSERT_EQ(lines.size(), 1u);
  std::vector<std::pair<bool, std::string>> seen;
  for (const auto& r : lines[0].runs) seen.push_back({r.rtl, r.script});
  std::vector<std::pair<bool, std::string>> expected = {
      {false, "Zyyy"}, {true, "Arab"}, {false, "Latn"}, {true, "Arab"}};
  EXPECT_EQ(seen, expected);
}

TEST(RtlRuns, ZwnjStaysInsideItsWord) {
  const std::string word = "می\u200Cخواهم";
  auto lines = LayoutRtlText("من " + word, 0, Width);
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].runs.size(), 1u);
  EXPECT_TRUE(lines[0].runs[0].rtl);
  EXPECT_EQ(lines[0].runs[0].text, "من " + word) << "logical order, ZWNJ kept";
}

TEST(RtlLines, BreaksAtSpacesAndSplitsOnlyWordsWiderThanTheLine) {
  struct Case {
    const char* what;
    const char* text;
    int maxWidth;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"fits", "یک دو سه", 200, {"یک دو سه"}},
      {"wraps at spaces", "یک دو سه چهار", 55, {"یک دو", "سه", "چهار"}},
      {"a word exactly as wide as the line", "چهار یک", 40, {"چهار", "یک"}},
      {"a long word is split", "کتابخانه", 50, {"کتابخ", "انه"}},
      {"never before a mark", "نسخهٔ", 35, {"نسخ", "هٔ"}},
      {"runs of spaces go at the break", "یک    دو", 30, {"یک", "دو"}},
      {"no wrapping without a width", "یک دو سه چهار", 0, {"یک دو سه چهار"}},
      {"new lines start paragraphs", "یک\n\nدو", 200, {"یک", "", "دو"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto lines = LayoutRtlText(c.text, c.maxWidth, Width);
    EXPECT_EQ(LineTexts(lines), c.lines);
    for (const auto& l : lines) {
      if (c.maxWidth > 0) {
        EXPECT_LE(l.width, c.maxWidth);
      }
    }
  }
}

// The work of a layout is the text it measures: it must grow in proportion to the text, also for
// one long unbroken run (a line from outside the game may be anything).
TEST(RtlLines, LayoutWorkGrowsInProportionToTheText) {
  struct Case {
    const char* what;
    std::string unit;  // repeated to make the text
  };
  const Case cases[] = {
      {"one unbroken Persian word", "ب"},
      {"one unbroken Latin word", "x"},
      {"a word with marks", "بٔ"},
      {"short words", "یک دو "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    size_t work[2] = {0, 0};
    for (int size = 0; size < 2; ++size) {
      std::string text;
      const size_t letters = 8000u << size;
      const size_t perUnit = DecodeUtf8(c.unit).size();
      for (size_t n = 0; n < letters; n += perUnit) text += c.unit;
      size_t measured = 0;
      auto counting = [&](const std::string& run, bool rtl, const char* script) {
        measured += DecodeUtf8(run).size();
        return Width(run, rtl, script);
      };
      auto lines = LayoutRtlText(text, 500, counting);
      std::string joined;
      for (const auto& l : lines) {
        EXPECT_LE(l.width, 500);
        for (const auto& r : l.runs) joined += r.text;
      }
      if (c.unit.find(' ') == std::string::npos) {
        EXPECT_EQ(joined, text) << "nothing lost or added";
      }
      work[size] = measured;
      EXPECT_LT(measured, 40 * letters) << "measured code points per code point of text";
    }
    EXPECT_LT(work[1], work[0] * 5 / 2) << "twice the text, about twice the work";
  }
}

// Wrapping measures each word once (and each kind of gap between words), then each line once as
// a whole; adding a word to a line does not measure the line again.
TEST(RtlLines, EachWordIsMeasuredOnce) {
  std::string text;
  const int words = 75;
  for (int i = 0; i < words; ++i) text += std::string(i ? " " : "") + (i % 3 == 0 ? "سلام" : i % 3 == 1 ? "به" : "شهر");
  int calls = 0;
  auto counting = [&](const std::string& run, bool rtl, const char* script) {
    ++calls;
    return Width(run, rtl, script);
  };
  auto lines = LayoutRtlText(text, 200, counting);
  auto expected = LayoutRtlText(text, 200, Width);
  EXPECT_EQ(LineTexts(lines), LineTexts(expected));
  EXPECT_GT(lines.size(), 5u);
  EXPECT_LE(calls, words + static_cast<int>(lines.size()) + 1) << "a word, a gap and a line each once";
}

TEST(PlainText, DrawsTextAsGivenLeftToRight) {
  const std::string visual = "\uFEEA\uFEB3\uFEE8\uFB91";  // already in presentation forms
  auto lines = LayoutPlainText(visual + "\n12 ab", Width);
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_EQ(lines[0].runs.size(), 1u);
  EXPECT_EQ(lines[0].runs[0].text, visual);
  EXPECT_FALSE(lines[0].runs[0].rtl);
  EXPECT_STREQ(lines[0].runs[0].script, "Zyyy");
  EXPECT_EQ(lines[1].runs[0].text, "12 ab");
  EXPECT_EQ(lines[1].width, 50);
}

TEST(Utf8, BrokenBytesBecomeReplacementCharacters) {
  EXPECT_EQ(DecodeUtf8("a\xFF"
                       "b"),
            (std::u32string{U'a', 0xFFFD, U'b'}));
  EXPECT_EQ(DecodeUtf8("\xD8"), std::u32string{0xFFFD});  // cut short
  const std::string persian = "سلام ۱۲۵ \u200C😀";
  EXPECT_EQ(EncodeUtf8(DecodeUtf8(persian)), persian);
}

}  // namespace
