// Checks Fa's 41-letter table against Unicode's own character data.

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "text/Fa.h"
#include "text/tests/unicode_data.h"

namespace {

// The 41 letters the converter shapes, by base code point.
constexpr char16_t kLetters[] = {
    0x0627, 0x0628, 0x067E, 0x062A, 0x062B, 0x062C, 0x0686, 0x062D, 0x062E, 0x062F, 0x0630,
    0x0631, 0x0632, 0x0698, 0x0633, 0x0634, 0x0635, 0x0636, 0x0637, 0x0638, 0x0639, 0x063A,
    0x0641, 0x0642, 0x06A9, 0x06AF, 0x0644, 0x0645, 0x0646, 0x0648, 0x0647, 0x06CC, 0x0622,
    0x064A, 0x0629, 0x0649, 0x0624, 0x0623, 0x0625, 0x0643, 0x0626,
};

// Letters whose base key holds the isolated presentation form as its isolated form; every
// other letter's base key holds the base code point itself there (a widget draws a lone
// base letter in its isolated shape anyway).
const std::set<char16_t> kBaseKeyKeepsPresentationForm = {0x064A, 0x0629, 0x0649, 0x0624,
                                                          0x0623, 0x0625, 0x0643, 0x0626};

// Alef maksura only ends words in Persian and Arabic. Unicode's data makes it dual-joining
// (its initial and medial forms serve Uighur, Kazakh and Kirghiz); the converter treats it
// as a letter that does not join the letter after it.
constexpr char16_t kAlefMaksura = 0x0649;

std::string Describe(const Fa::Forms& forms) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "U+%04X U+%04X U+%04X U+%04X", forms[0], forms[1], forms[2], forms[3]);
  return buffer;
}

struct Expected {
  Fa::Forms presentationKey;
  Fa::Forms baseKey;
  bool joinsAfter;
};

Expected FromUnicode(const UnicodeData& unicode, char16_t base) {
  const auto form = [&](const char* tag) { return static_cast<char16_t>(unicode.Form(tag, base)); };
  const bool joinsAfter = unicode.JoiningType(base) == 'D' && base != kAlefMaksura;
  const char16_t isolated = form("isolated");
  const char16_t final = form("final");
  // A letter that does not join the letter after it has no initial or medial shape of its own.
  const Fa::Forms presentation = {isolated, final, joinsAfter ? form("initial") : isolated,
                                  joinsAfter ? form("medial") : final};
  Fa::Forms underBase = presentation;
  if (!kBaseKeyKeepsPresentationForm.count(base)) underBase[0] = base;
  return {presentation, underBase, joinsAfter};
}

TEST(FaTable, HoldsEachLetterUnderItsBaseAndIsolatedForm) {
  const UnicodeData& unicode = SharedUnicodeData();
  ASSERT_TRUE(unicode.ok) << unicode.error;

  EXPECT_EQ(Fa::charStorage().size(), 2 * std::size(kLetters));
  EXPECT_EQ(Fa::boolStorage().size(), 2 * std::size(kLetters));
  for (const char16_t base : kLetters) {
    const char16_t isolated = static_cast<char16_t>(unicode.Form("isolated", base));
    ASSERT_NE(isolated, 0) << unicode.Name(base) << " has no isolated form in Unicode's data";
    EXPECT_EQ(Fa::charStorage().count(base), 1u) << unicode.Name(base);
    EXPECT_EQ(Fa::charStorage().count(isolated), 1u) << unicode.Name(base) << " isolated form";
    EXPECT_EQ(Fa::boolStorage().count(base), 1u) << unicode.Name(base);
    EXPECT_EQ(Fa::boolStorage().count(isolated), 1u) << unicode.Name(base) << " isolated form";
  }
}

TEST(FaTable, FormsAndJoiningMatchUnicodeData) {
  const UnicodeData& unicode = SharedUnicodeData();
  ASSERT_TRUE(unicode.ok) << unicode.error;

  for (const char16_t base : kLetters) {
    const Expected expected = FromUnicode(unicode, base);
    const char16_t isolated = expected.presentationKey[0];
    const std::string name = unicode.Name(base);
    if (!Fa::charStorage().count(base) || !Fa::charStorage().count(isolated)) {
      ADD_FAILURE() << name << " is missing from the table";
      continue;
    }
    EXPECT_EQ(Describe(Fa::charStorage().at(isolated)), Describe(expected.presentationKey)) << name;
    EXPECT_EQ(Describe(Fa::charStorage().at(base)), Describe(expected.baseKey)) << name << " (base key)";
    for (const char16_t key : {base, isolated}) {
      const Fa::Joins joins = Fa::boolStorage().at(key);
      EXPECT_EQ(joins[0], expected.joinsAfter) << name << " joins the letter after it";
      EXPECT_TRUE(joins[1]) << name << " joins the letter before it";
    }
  }
}

}  // namespace
