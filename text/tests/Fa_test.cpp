/*
 * Tests Fa from the choice of a single letter form up to whole texts with several lines, in UTF-16
 * and UTF-8. Inputs are in reading order and expected results in visual order, so a shaped word
 * appears back to front in the expectations.
 */
#include "text/Fa.h"

#include <gtest/gtest.h>

#include <string>

#include "text/tests/codes.h"

namespace {

// These are base code points. Yeh is here because its lone form under the base key is 0xFEF1,
// while a lone beh stays 0x0628.
constexpr char16_t kBeh = 0x0628, kAlef = 0x0627, kSeen = 0x0633, kLam = 0x0644, kMeem = 0x0645, kYeh = 0x064A;
constexpr char16_t kEmojiHigh = 0xD83D, kEmojiLow = 0xDE00;

// Neighbours are given in reading order, and 0 stands for no neighbour. Only the middle character
// is converted; the other two just decide its form.
TEST(ConvertChar, PicksTheFormFromBothNeighbours) {
  const struct {
    const char* what;
    char16_t prev, curr, next, expected;
  } cases[] = {
      {"a lone beh under its base key is the base code point", 0, kBeh, 0, kBeh},
      {"a lone beh under its isolated form", 0, 0xFE8F, 0, 0xFE8F},
      {"after a joining letter: final", kBeh, kBeh, 0, 0xFE90},
      {"before a letter: initial", 0, kBeh, kBeh, 0xFE91},
      {"between joining letters: medial", kBeh, kBeh, kBeh, 0xFE92},
      {"alef does not join forward", kAlef, kBeh, 0, kBeh},
      {"alef's initial form is its isolated form", 0, kAlef, kBeh, 0xFE8D},
      {"alef's medial form is its final form", kBeh, kAlef, kBeh, 0xFE8E},
      {"yeh keeps its presentation form under its base key", 0, kYeh, 0, 0xFEF1},
      {"a presentation-form neighbour joins", 0xFE8F, kBeh, 0, 0xFE90},
      {"Latin neighbours do not join", u'a', kBeh, u'b', kBeh},
      {"a vowel mark is not in the table", kBeh, 0x064E, kBeh, 0x064E},
      {"a Persian digit is not in the table", 0, 0x06F1, 0, 0x06F1},
      {"a Latin letter is not in the table", 0, u'x', kBeh, u'x'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Codes(std::u16string(1, Fa::convertChar(c.prev, c.curr, c.next))),
              Codes(std::u16string(1, c.expected)))
        << c.what;
  }
}

struct Case {
  const char* what;
  std::u16string input;
  std::u16string expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the label for a parameter
// instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class FaConvert : public testing::TestWithParam<Case> {};

TEST_P(FaConvert, ShapesAndReordersEachLine) {
  EXPECT_EQ(Codes(Fa::faConvert(GetParam().input)), Codes(GetParam().expected));
}

// A space belongs to the non-Persian run beside it: in {beh, space, 1, 2} the run " 12" moves in
// front of beh as a whole, so the space comes out first. For salam, alef does not join forward,
// which leaves meem alone as its base code point, and reversal puts it in front.
INSTANTIATE_TEST_SUITE_P(
    Cases, FaConvert,
    testing::Values(
        Case{"empty", u"", u""},
        Case{"beh beh", {kBeh, kBeh}, {0xFE90, 0xFE91}},
        Case{"alef beh", {kAlef, kBeh}, {kBeh, 0xFE8D}},
        Case{"salam has no lam-alef ligature", {kSeen, kLam, kAlef, kMeem}, {kMeem, 0xFE8E, 0xFEE0, 0xFEB3}},
        Case{"digits become Arabic-Indic, left to right", {kBeh, u' ', u'1', u'2'}, {u' ', 0x0661, 0x0662, kBeh}},
        Case{"a Latin run keeps its order", {kBeh, u' ', u'a', u'b', u' ', kBeh},
             {kBeh, u' ', u'a', u'b', u' ', kBeh}},
        Case{"two lines keep their order", {kBeh, kBeh, u'\n', kAlef, kBeh}, {0xFE90, 0xFE91, u'\n', kBeh, 0xFE8D}},
        Case{"CR LF ends a line", {kBeh, kBeh, u'\r', u'\n', kBeh}, {0xFE90, 0xFE91, u'\n', kBeh}},
        Case{"CR alone ends a line", {kBeh, kBeh, u'\r', kBeh}, {0xFE90, 0xFE91, u'\n', kBeh}},
        Case{"an empty line is kept", {kBeh, u'\n', u'\n', kBeh}, {kBeh, u'\n', u'\n', kBeh}},
        Case{"a line end at the end is not repeated", {kBeh, kBeh, u'\n'}, {0xFE90, 0xFE91}},
        Case{"a surrogate pair keeps its order", {kBeh, kEmojiHigh, kEmojiLow, kBeh},
             {kBeh, kEmojiHigh, kEmojiLow, kBeh}},
        Case{"presentation forms outside the Persian ranges keep their order", {0xFB56, 0xFB57},
             {0xFB56, 0xFB57}}));

// Calling the line step directly shows that digit replacement is not part of it: '1' stays '1'
// here, while faConvert gives 0x0661.
TEST(FaConvertLine, LeavesDigitsAsTheyAre) {
  EXPECT_EQ(Codes(Fa::faConvertLine(std::u16string{u'1', u'2', u' ', kBeh, kBeh})),
            Codes(std::u16string{0xFE90, 0xFE91, u'1', u'2', u' '}));
}

TEST(FaConvert, TakesAndGivesUtf8) {
  EXPECT_EQ(Fa::faConvert(std::string_view("\u0628\u0628 7")), " \u0667\uFE90\uFE91");
}

// Each range is probed at both ends and one code unit beyond: 0x0600 to 0x06FF and 0xFE70 to
// 0xFEFF. 0xFB56 lies in neither, in line with the conversion case where 0xFB56 0xFB57 is not
// reversed.
TEST(IsFarsi, CoversTheArabicBlockAndPresentationFormsB) {
  const struct {
    char16_t ch;
    bool farsi;
  } cases[] = {
      {0x05FF, false}, {0x0600, true}, {0x0628, true},  {0x06FF, true},  {0x0700, false}, {0xFB56, false},
      {0xFE6F, false}, {0xFE70, true}, {0xFEFF, true},  {0xFF00, false}, {u'a', false},   {u'1', false},
  };
  for (const auto& c : cases) EXPECT_EQ(Fa::isFarsi(c.ch), c.farsi) << "U+" << std::hex << int{c.ch};
}

}  // namespace
