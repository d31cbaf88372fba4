/*
 * Tests the converter in stages: contextual shaping alone, then shaping with reversal into visual
 * order, then the lookups and character tests beneath them. The table-driven suites share one Case
 * type but run different methods, so the same input has a different expectation in each: beh beh
 * is 0xFE91 0xFE90 from reshape and the reverse of that from DisplayPersianText. Expected values
 * are explicit code units, because an editor may reorder or join right-to-left literals on screen.
 */
#include "text/PersianChar.h"

#include <gtest/gtest.h>

#include <string>

#include "text/tests/codes.h"

namespace {

// One input with its expected output; `what` is the label that PrintTo shows when the case fails.
struct Case {
  const char* what;
  std::u16string input;
  std::u16string expected;
};

// It has to be in the same namespace as Case, since GoogleTest looks it up through the argument's
// type.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

// Letters used below.
constexpr char16_t kBeh = 0x0628, kLam = 0x0644, kAlef = 0x0627, kDal = 0x062F, kSeen = 0x0633, kMeem = 0x0645,
                   kReh = 0x0631, kHamza = 0x0621, kTatweel = 0x0640, kFatha = 0x064E, kShadda = 0x0651,
                   kFathatan = 0x064B, kYeh = 0x06CC, kKhah = 0x062E, kGaf = 0x06AF, kZwnj = 0x200C;
// A grinning face, outside the Basic Multilingual Plane: two code units.
constexpr char16_t kEmojiHigh = 0xD83D, kEmojiLow = 0xDE00;

class Reshape : public testing::TestWithParam<Case> {};

// The output stays in reading order but can be shorter than the input, because lam and a following
// alef merge into one code unit.
TEST_P(Reshape, GivesContextualForms) {
  const PersianChar convertor;
  EXPECT_EQ(Codes(convertor.reshape(GetParam().input)), Codes(GetParam().expected));
}

// Salam traces the main rules: seen has a letter after it and becomes initial 0xFEB3, lam and alef
// merge into the final ligature 0xFEFC because seen joins forward, and meem is isolated 0xFEE1
// because the ligature does not. Marks differ: fatha and shadda are looked through when neighbours
// are sought, while fathatan separates the letters around it.
INSTANTIATE_TEST_SUITE_P(
    Cases, Reshape,
    testing::Values(
        Case{"empty", u"", u""},
        Case{"a single beh is isolated", {kBeh}, {0xFE8F}},
        Case{"beh beh is initial then final", {kBeh, kBeh}, {0xFE91, 0xFE90}},
        Case{"a beh between two is medial", {kBeh, kBeh, kBeh}, {0xFE91, 0xFE92, 0xFE90}},
        Case{"lam alef alone is the isolated ligature", {kLam, kAlef}, {0xFEFB}},
        Case{"lam alef after a joining letter is the final ligature", {kBeh, kLam, kAlef}, {0xFE91, 0xFEFC}},
        Case{"lam alef after a non-joining letter is isolated", {kDal, kLam, kAlef}, {0xFEA9, 0xFEFB}},
        Case{"lam alef after a space is isolated", {kBeh, u' ', kLam, kAlef}, {0xFE8F, u' ', 0xFEFB}},
        Case{"lam with alef madda after beh", {kBeh, kLam, 0x0622}, {0xFE91, 0xFEF6}},
        Case{"lam with alef hamza above alone", {kLam, 0x0623}, {0xFEF7}},
        Case{"lam with alef hamza below after seen", {kSeen, kLam, 0x0625}, {0xFEB3, 0xFEFA}},
        Case{"the letter after a ligature starts anew", {kLam, kAlef, kBeh}, {0xFEFB, 0xFE8F}},
        Case{"lam before another letter joins as usual", {kLam, kMeem}, {0xFEDF, 0xFEE2}},
        Case{"salam", {kSeen, kLam, kAlef, kMeem}, {0xFEB3, 0xFEFC, 0xFEE1}},
        Case{"a vowel mark between joining letters", {kBeh, kFatha, kBeh}, {0xFE91, kFatha, 0xFE90}},
        Case{"a shadda between joining letters", {kMeem, kShadda, kMeem}, {0xFEE3, kShadda, 0xFEE2}},
        Case{"a tanween mark is not looked through", {kBeh, kFathatan, kBeh}, {0xFE8F, kFathatan, 0xFE8F}},
        Case{"hamza joins nothing", {kBeh, kHamza, kBeh}, {0xFE8F, 0xFE80, 0xFE8F}},
        Case{"tatweel joins both sides", {kBeh, kTatweel, kBeh}, {0xFE91, kTatweel, 0xFE90}},
        Case{"reh does not join the letter after it", {kBeh, kReh, kBeh}, {0xFE91, 0xFEAE, 0xFE8F}},
        Case{"gaf and farsi yeh", {kGaf, kYeh}, {0xFB94, 0xFBFD}},
        Case{"ZWNJ breaks the joining", {kMeem, kYeh, kZwnj, kKhah}, {0xFEE3, 0xFBFD, kZwnj, 0xFEA5}},
        Case{"Latin letters and digits pass unchanged", u"ab 12", u"ab 12"},
        Case{"a surrogate pair passes unchanged", {kBeh, kEmojiHigh, kEmojiLow, kBeh},
             {0xFE8F, kEmojiHigh, kEmojiLow, 0xFE8F}},
        Case{"dotless beh is drawn as itself", {0x066E}, {0x066E}}));

// These digits lie inside the table's range, unlike ASCII ones, so a wrong row could change them.
// Each is tried alone and then with digits as neighbours, since context must not matter either.
TEST(ReshapeDigits, ArabicIndicDigitsPassUnchanged) {
  const PersianChar convertor;
  std::u16string run;
  for (char16_t digit = 0x0660; digit <= 0x0669; ++digit) {
    EXPECT_EQ(Codes(convertor.reshape(std::u16string(1, digit))), Codes(std::u16string(1, digit)));
    run.push_back(digit);
  }
  EXPECT_EQ(Codes(convertor.reshape(run)), Codes(run));
}

class Display : public testing::TestWithParam<Case> {};

// Order is tested on top of shaping here, so the expected letters are the contextual forms from
// reading order, listed backwards.
TEST_P(Display, GivesVisualOrder) {
  const PersianChar convertor;
  EXPECT_EQ(Codes(convertor.DisplayPersianText(GetParam().input)), Codes(GetParam().expected));
}

// Reversing "a 3.5% b" as a whole would give "b %5.3 a"; the number run must come out as "3.5%"
// again. Persian and Arabic-Indic digits fail isNumber, so they get no such treatment. A surrogate
// pair has to keep high before low, as swapped halves are not valid UTF-16.
INSTANTIATE_TEST_SUITE_P(
    Cases, Display,
    testing::Values(
        Case{"empty", u"", u""},
        Case{"beh beh is reversed", {kBeh, kBeh}, {0xFE90, 0xFE91}},
        Case{"salam is shaped and reversed", {kSeen, kLam, kAlef, kMeem}, {0xFEE1, 0xFEFC, 0xFEB3}},
        Case{"Latin letters with digits", u"ab 12", u"12 ba"},
        Case{"a number at the start", u"12 ab", u"ba 12"},
        Case{"two number runs keep their order", u"1 ab 23", u"23 ba 1"},
        Case{"number symbols belong to the run", u"a 3.5% b", u"b 3.5% a"},
        Case{"a number run between Persian words", {kBeh, u' ', u'1', u'2', u'5', u' ', kBeh},
             {0xFE8F, u' ', u'1', u'2', u'5', u' ', 0xFE8F}},
        Case{"Persian digits are reversed like letters", {0x06F1, 0x06F2}, {0x06F2, 0x06F1}},
        Case{"Arabic-Indic digits are reversed like letters", {0x0661, 0x0662}, {0x0662, 0x0661}},
        Case{"a surrogate pair survives the reversal", {u'a', kEmojiHigh, kEmojiLow, u'b'},
             {u'b', kEmojiHigh, kEmojiLow, u'a'}},
        Case{"a surrogate pair before a number run", {kEmojiHigh, kEmojiLow, u'1', u'2'},
             {u'1', u'2', kEmojiHigh, kEmojiLow}},
        Case{"two surrogate pairs in a row", {kEmojiHigh, kEmojiLow, kEmojiHigh, 0xDE01},
             {kEmojiHigh, 0xDE01, kEmojiHigh, kEmojiLow}}));

// A default-constructed view has a null data pointer as well as zero length, so both overloads are
// tried with absent text and not merely with "".
TEST(DisplayPersianText, AbsentTextGivesEmptyText) {
  const PersianChar convertor;
  EXPECT_TRUE(convertor.DisplayPersianText(std::u16string_view()).empty());
  EXPECT_TRUE(convertor.DisplayPersianText(std::string_view()).empty());
}

TEST(DisplayPersianText, TakesAndGivesUtf8) {
  const PersianChar convertor;
  // "سلام 2" becomes meem, lam-alef final, seen initial after the number.
  EXPECT_EQ(convertor.DisplayPersianText(std::string_view("\u0633\u0644\u0627\u0645 2")),
            "2 \uFEE1\uFEFC\uFEB3");
  // A malformed byte reads as U+FFFD instead of breaking the text.
  EXPECT_EQ(convertor.DisplayPersianText(std::string_view("a\xFF")), "\uFFFD" "a");
}

// The first loop covers all of ASCII, so a symbol added to isNumber or dropped from it fails here.
TEST(IsNumber, IsTrueExactlyForDigitsAndEightSymbols) {
  const std::u16string numbers = u"#$%*+-./0123456789";
  for (char16_t ch = 0; ch < 0x80; ++ch) {
    EXPECT_EQ(PersianChar::isNumber(ch), numbers.find(ch) != std::u16string::npos) << "U+" << std::hex << int{ch};
  }
  // The first and last digit of both Arabic-script sets, then the Arabic percent sign, decimal
  // separator and comma, which must not count although "%" and "." do.
  for (const char16_t ch : {char16_t{0x0660}, char16_t{0x0669}, char16_t{0x06F0}, char16_t{0x06F9},
                            char16_t{0x066A}, char16_t{0x066B}, char16_t{0x060C}}) {
    EXPECT_FALSE(PersianChar::isNumber(ch)) << "U+" << std::hex << int{ch};
  }
}

// 0x06D2 is row 177, the last one getCase reads. 0x06D3 is row 178 and gives NOTARABIC_CHAR even
// though the table has a row for it.
TEST(GetCase, ReadsTheTableInsideItsRangeOnly) {
  const PersianChar convertor;
  const struct {
    char16_t ch;
    std::uint16_t classWord;
  } cases[] = {
      {0x0000, PersianChar::NOTARABIC_CHAR}, {u'a', PersianChar::NOTARABIC_CHAR},
      {0x0620, PersianChar::NOTARABIC_CHAR}, {0x0621, 0x0007},
      {0x0644, 0x0883},                      {0x06D2, 0x0804},
      {0x06D3, PersianChar::NOTARABIC_CHAR}, {0xFE8F, PersianChar::NOTARABIC_CHAR},
      {0xFFFF, PersianChar::NOTARABIC_CHAR},
  };
  for (const auto& c : cases) EXPECT_EQ(convertor.getCase(c.ch), c.classWord) << "U+" << std::hex << int{c.ch};
}

// Both arguments are tried just outside their limits: 0x0620 and 0x06D4 around the table, -1 and 4
// around the shape numbers. In each case the code unit comes back unchanged.
TEST(GetShape, ReachesTheLastRowAndGuardsItsArguments) {
  const PersianChar convertor;
  EXPECT_EQ(convertor.getShape(0x06D3, 0), 0xFBB0);  // beyond getCase, still in the table
  EXPECT_EQ(convertor.getShape(0x0627, 3), 0xFEFC);  // an alef's lam-alef column
  EXPECT_EQ(convertor.getShape(0x06D4, 0), 0x06D4);
  EXPECT_EQ(convertor.getShape(0x0620, 1), 0x0620);
  EXPECT_EQ(convertor.getShape(kBeh, 4), kBeh);
  EXPECT_EQ(convertor.getShape(kBeh, -1), kBeh);
}

class ReshapeReverse : public testing::TestWithParam<Case> {};

// Input and output are both in visual order, so the letter that precedes another in reading stands
// to its right in the list.
TEST_P(ReshapeReverse, ShapesTextInVisualOrder) {
  const PersianChar convertor;
  EXPECT_EQ(Codes(convertor.reshape_reverse(GetParam().input)), Codes(GetParam().expected));
}

// In {alef, lam, beh} reading starts at beh, which becomes initial 0xFE91. Lam follows it and
// takes alef into the final ligature 0xFEFC, which stands first because the order is not changed.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReshapeReverse,
    testing::Values(Case{"beh beh", {kBeh, kBeh}, {0xFE90, 0xFE91}},
                    Case{"alef lam beh is beh then final lam-alef", {kAlef, kLam, kBeh}, {0xFEFC, 0xFE91}},
                    Case{"salam in visual order", {kMeem, kAlef, kLam, kSeen}, {0xFEE1, 0xFEFC, 0xFEB3}},
                    Case{"a surrogate pair keeps its order", {kBeh, kEmojiHigh, kEmojiLow},
                         {0xFE8F, kEmojiHigh, kEmojiLow}}));

// The comma also ends the joining: the second beh is final 0xFE90, and the one after the space is
// isolated 0xFE8F.
TEST(ReshapeBrowser, TurnsTheArabicCommaIntoAComma) {
  const PersianChar convertor;
  const std::u16string text = {kBeh, kBeh, 0x060C, u' ', kBeh};
  EXPECT_EQ(Codes(convertor.reshape_browser(text)), Codes(std::u16string{0xFE91, 0xFE90, u',', u' ', 0xFE8F}));
}

}  // namespace
