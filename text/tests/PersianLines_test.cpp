/*
 * Checks that text is cut at each "$" and put out last piece first, for UTF-8 and UTF-16 alike,
 * and that display conversion shapes and reorders Persian text.
 */
#include "text/PersianLines.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(GetLines, PutsThePiecesLastFirstOnePerLine) {
  const struct {
    const char* what;
    std::string text;
    std::string lines;
  } cases[] = {
      {"no separator", "abc", "abc\n"},
      {"three pieces", "a$b$c", "c\nb\na\n"},
      {"a lone separator gives two empty pieces", "$", "\n\n"},
      {"separators at both ends", "$a$", "\na\n\n"},
      {"two separators in a row", "a$$b", "b\n\na\n"},
      {"empty text is one empty piece", "", "\n"},
      {"pieces are not converted", "\u0628\u0628$x", "x\n\u0628\u0628\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PersianLines::GetLines(std::string_view(c.text)), c.lines) << c.what;
  }
}

TEST(GetLines, SplitsUtf16TextTheSameWay) {
  // The emoji is a surrogate pair, so this also shows that its two units keep their order while
  // the pieces around them swap places.
  EXPECT_EQ(PersianLines::GetLines(std::u16string_view(u"\u0628$$\U0001F600")), u"\U0001F600\n\n\u0628\n");
  EXPECT_EQ(PersianLines::GetLines(std::u16string_view(u"$")), u"\n\n");
}

TEST(GetText, ConvertsForDisplay) {
  const PersianLines lines;
  EXPECT_EQ(lines.GetText(std::u16string_view(u"")), u"");
  EXPECT_EQ(lines.GetText(std::string_view("")), "");
  EXPECT_EQ(lines.GetText(std::u16string_view(u"\u0628\u0628")), u"\uFE90\uFE91");
  // The digit run moves to the front as a whole but still reads 12, not 21.
  EXPECT_EQ(lines.GetText(std::string_view("\u0628\u0628 12")), "12 \uFE90\uFE91");
}

}  // namespace
