/*
 * Checks the UTF-8 and UTF-16 conversions in both directions, on well-formed text of each sequence
 * length and on malformed input. The strict decoder must report where the first error starts, and
 * the lenient one must put in a fixed number of replacements. UTF-16 results are mostly compared
 * through Codes, so that a failure prints readable units.
 */
#include "text/utf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "text/tests/codes.h"

namespace {

TEST(Utf8ToUtf16, DecodesEveryLength) {
  const struct {
    std::string utf8;
    std::u16string utf16;
  } cases[] = {
      {"", u""},
      {"abc", u"abc"},
      {"\u00E9", {0x00E9}},
      {"\u0628\u06CC", {0x0628, 0x06CC}},
      {"\uFEFC", {0xFEFC}},
      {"\U0001F600", {0xD83D, 0xDE00}},
      {"\U0010FFFF", {0xDBFF, 0xDFFF}},
  };
  for (const auto& c : cases) {
    std::u16string out;
    EXPECT_TRUE(utf::Utf8ToUtf16(c.utf8, out)) << c.utf8;
    EXPECT_EQ(Codes(out), Codes(c.utf16)) << c.utf8;
    EXPECT_EQ(utf::Utf16ToUtf8(c.utf16), c.utf8);
  }
}

TEST(Utf8ToUtf16, RejectsMalformedInputAtItsOffset) {
  const struct {
    const char* what;
    std::string utf8;
    std::size_t offset;
    std::size_t replacements;  // U+FFFD characters the lenient decoder puts in
  } cases[] = {
      {"stray continuation byte", "ab\x80", 2, 1},
      {"byte that never starts a sequence", "\xFF" "a", 0, 1},
      {"overlong two-byte form", "a\xC0\xAF", 1, 2},
      {"overlong three-byte form", "\xE0\x80\xAF", 0, 3},
      {"encoded surrogate", "x\xED\xA0\x80", 1, 3},
      {"above U+10FFFF", "\xF4\x90\x80\x80", 0, 4},
      {"sequence cut short by the end", "a\xE2\x82", 1, 1},
      {"sequence cut short by an ASCII byte", "\xE2\x82" "a", 0, 1},
  };
  for (const auto& c : cases) {
    std::u16string out;
    // No case expects 99, so a decoder that never sets the offset fails the check.
    std::size_t offset = 99;
    EXPECT_FALSE(utf::Utf8ToUtf16(c.utf8, out, &offset)) << c.what;
    EXPECT_EQ(offset, c.offset) << c.what;

    const std::u16string lenient = utf::Utf8ToUtf16(std::string_view(c.utf8));
    // The count pins down how much each error skips. In E0 80 AF the 80 cannot follow E0, so the
    // three bytes are replaced one by one; in E2 82 both bytes fit, so they share one replacement.
    EXPECT_EQ(static_cast<std::size_t>(std::count(lenient.begin(), lenient.end(), u'\uFFFD')), c.replacements)
        << c.what << ": " << Codes(lenient);
  }
}

TEST(Utf16ToUtf8, ReplacesLoneSurrogates) {
  EXPECT_EQ(utf::Utf16ToUtf8(std::u16string{u'a', 0xD83D}), "a\uFFFD");
  EXPECT_EQ(utf::Utf16ToUtf8(std::u16string{0xDE00, u'b'}), "\uFFFD" "b");
  EXPECT_EQ(utf::Utf16ToUtf8(std::u16string{0xDE00, 0xD83D}), "\uFFFD\uFFFD");
}

}  // namespace
