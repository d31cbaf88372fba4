// Checks every row of PersianChar's letter table against Unicode's own character data, so a
// single mistyped code point or class word fails here.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "text/PersianChar.h"
#include "text/tests/unicode_data.h"

namespace {

using Row = PersianChar::Row;

Row MakeRow(char32_t codePoint, std::uint16_t classWord, char32_t isolated, char32_t final, char32_t initial,
            char32_t medial) {
  const auto unit = [](char32_t c) { return static_cast<std::uint16_t>(c); };
  return {unit(codePoint), classWord, unit(isolated), unit(final), unit(initial), unit(medial)};
}

std::string Describe(const Row& row) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "{U+%04X, 0x%04X, U+%04X, U+%04X, U+%04X, U+%04X}", row[0], row[1], row[2],
                row[3], row[4], row[5]);
  return buffer;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The row that Unicode's data describes for a code point, in the table's terms:
// - digits and tatweel have no presentation forms and are drawn as they are;
// - a vowel or tanween mark is drawn as itself; its other columns hold its spacing form and,
//   where Unicode has one, its form on a tatweel;
// - a letter without presentation forms is passed through (class 0x000F, no forms);
// - hamza joins nothing and has one form;
// - a right-joining letter has isolated and final forms and uses the final form in the
//   initial and medial columns, except that an alef kind holds its lam-alef ligature there;
// - a dual-joining letter has all four forms; lam forms ligatures with the alef kinds.
Row RowFromUnicode(const UnicodeData& unicode, char32_t codePoint) {
  const char32_t isolated = unicode.Form("isolated", codePoint);
  const char32_t final = unicode.Form("final", codePoint);
  const char32_t initial = unicode.Form("initial", codePoint);
  const char32_t medial = unicode.Form("medial", codePoint);
  const std::string category = unicode.Category(codePoint);
  const char joiningType = unicode.JoiningType(codePoint);

  if (category == "Nd") return MakeRow(codePoint, 0x000B, codePoint, codePoint, codePoint, codePoint);
  if (joiningType == 'C') return MakeRow(codePoint, 0x0888, codePoint, codePoint, codePoint, codePoint);
  if (category == "Mn") {
    const char32_t spacing = unicode.Form("isolated", {0x0020, codePoint});
    if (spacing == 0) return MakeRow(codePoint, 0x000F, 0, 0, 0, 0);
    const char32_t onTatweel = unicode.Form("medial", {0x0640, codePoint});
    const bool tanween = EndsWith(unicode.Name(codePoint), "TAN");
    return MakeRow(codePoint, tanween ? 0x000C : 0x000A, codePoint, spacing, onTatweel ? onTatweel : spacing,
                   spacing);
  }
  if (isolated == 0) return MakeRow(codePoint, 0x000F, 0, 0, 0, 0);
  switch (joiningType) {
    case 'U':
      return MakeRow(codePoint, 0x0007, isolated, isolated, isolated, isolated);
    case 'R': {
      const char32_t lamAlef = unicode.Form("isolated", {0x0644, codePoint});
      if (lamAlef != 0) {
        return MakeRow(codePoint, 0x0806, isolated, final, lamAlef, unicode.Form("final", {0x0644, codePoint}));
      }
      return MakeRow(codePoint, 0x0804, isolated, final, final, final);
    }
    case 'D': {
      // Lam is the letter with a ligature for every alef kind (yeh with hamza and kaf have
      // ligatures with plain alef only).
      bool lam = true;
      for (const char32_t alef : {0x0622, 0x0623, 0x0625, 0x0627}) {
        lam = lam && unicode.Form("isolated", {codePoint, alef}) != 0;
      }
      return MakeRow(codePoint, lam ? 0x0883 : 0x0881, isolated, final, initial, medial);
    }
    default:
      return MakeRow(codePoint, 0xFFFF, 0, 0, 0, 0);  // a joining type the table has no class for
  }
}

struct Deviation {
  Row row;
  const char* why;
};

// Rows where the table deliberately differs from what Unicode's data gives.
const std::map<char32_t, Deviation>& Deviations() {
  static const std::map<char32_t, Deviation> deviations = {
      {0x0649,
       {MakeRow(0x0649, 0x0804, 0xFEEF, 0xFEF0, 0xFEF0, 0xFEF0),
        "alef maksura only ends words in Persian and Arabic; its initial and medial forms serve Uighur, "
        "Kazakh and Kirghiz, so it is shaped as a right-joining letter"}},
      {0x066E,
       {MakeRow(0x066E, 0x000E, 0x066E, 0x066E, 0x066E, 0x066E),
        "dotless beh has no presentation forms; it keeps a class of its own and is drawn as itself"}},
      {0x066F,
       {MakeRow(0x066F, 0x000E, 0x066F, 0x066F, 0x066F, 0x066F),
        "dotless qaf has no presentation forms; it keeps a class of its own and is drawn as itself"}},
      {0x0677,
       {MakeRow(0x0677, 0x000F, 0, 0, 0, 0),
        "u with hamza above has an isolated form only; the table passes it through unchanged"}},
      {0x06BA,
       {MakeRow(0x06BA, 0x0804, 0xFB9E, 0xFB9F, 0xFB9F, 0xFB9F),
        "noon ghunna has no initial or medial presentation form, so it is shaped as a right-joining letter"}},
  };
  return deviations;
}

TEST(PersianCharTable, RowsAreTheCodePointsFromU0621InOrder) {
  const PersianChar convertor;
  ASSERT_EQ(convertor.Rows().size(), 179u);
  for (std::size_t r = 0; r < convertor.Rows().size(); ++r) {
    EXPECT_EQ(convertor.Rows()[r][0], 0x0621 + r) << "row " << r;
  }
}

TEST(PersianCharTable, EveryRowMatchesUnicodeData) {
  const UnicodeData& unicode = SharedUnicodeData();
  ASSERT_TRUE(unicode.ok) << unicode.error;

  const PersianChar convertor;
  for (const Row& row : convertor.Rows()) {
    const char32_t codePoint = row[0];
    const auto deviation = Deviations().find(codePoint);
    const Row expected = deviation != Deviations().end() ? deviation->second.row : RowFromUnicode(unicode, codePoint);
    EXPECT_EQ(Describe(row), Describe(expected)) << unicode.Name(codePoint);
  }
}

TEST(PersianCharTable, EachListedDeviationDiffersFromUnicode) {
  const UnicodeData& unicode = SharedUnicodeData();
  ASSERT_TRUE(unicode.ok) << unicode.error;

  // A deviation that Unicode's data would give anyway does not belong in the list.
  for (const auto& [codePoint, deviation] : Deviations()) {
    EXPECT_NE(Describe(deviation.row), Describe(RowFromUnicode(unicode, codePoint))) << deviation.why;
  }
}

}  // namespace
