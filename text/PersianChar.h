#pragma once
// Persian letter shaping for left-to-right text widgets.
//
// The game's plain text widgets draw code points one after another from left to right; they
// neither join Arabic-script letters nor order right-to-left text. PersianChar prepares text
// for them: every letter becomes the presentation form that fits its neighbours (isolated,
// final, initial or medial), lam followed by an alef kind becomes one lam-alef ligature, and
// the text is reversed into visual order while runs of digits and number symbols keep their
// reading order.
//
// All operations work on UTF-16 code units; the std::string_view overloads take and give
// UTF-8 (malformed input bytes read as U+FFFD).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class PersianChar {
 public:
  // Class words: the low four bits give the joining class; RIGHT_NOLEFT_CHAR_MASK marks a
  // code point that joins the letter before it, LEFT_CHAR_MASK one that joins the letter
  // after it.
  static constexpr std::uint16_t NOTARABIC_CHAR = 0x0000;
  static constexpr std::uint16_t RIGHT_LEFT_CHAR = 0x0001;
  static constexpr std::uint16_t RIGHT_LEFT_CHAR_LAM = 0x0003;
  static constexpr std::uint16_t RIGHT_NOLEFT_CHAR = 0x0004;
  static constexpr std::uint16_t RIGHT_NOLEFT_CHAR_ALEF = 0x0006;
  static constexpr std::uint16_t NORIGHT_NOLEFT_CHAR = 0x0007;
  static constexpr std::uint16_t TATWEEL_CHAR = 0x0008;
  static constexpr std::uint16_t TASHKEEL = 0x000A;
  static constexpr std::uint16_t TANWEEN = 0x000C;
  static constexpr std::uint16_t NOTUSED_CHAR = 0x000F;
  static constexpr std::uint16_t RIGHT_LEFT_CHAR_MASK = 0x0880;
  static constexpr std::uint16_t RIGHT_NOLEFT_CHAR_MASK = 0x0800;
  static constexpr std::uint16_t LEFT_CHAR_MASK = 0x0080;

  // The table covers U+0621 to U+06D3, one row per code point.
  static constexpr char16_t kFirstCode = 0x0621;
  static constexpr std::size_t kRowCount = 179;
  // getCase reads rows 0 to kLastCaseRow only; the last row (U+06D3) is reachable through
  // getShape alone.
  static constexpr std::uint16_t kLastCaseRow = 177;

  // A row: the code point, its class word, then its forms for the shape numbers 0 to 3
  // (isolated, final, initial, medial). Alef kinds hold the lam-alef ligature in its
  // isolated and final form in place of shapes 2 and 3; rows passed through unchanged hold 0.
  using Row = std::array<std::uint16_t, 6>;
  using Table = std::array<Row, kRowCount>;

  // Each instance holds its own copy of the table.
  PersianChar();

  // The class word of one code unit; NOTARABIC_CHAR outside the table.
  std::uint16_t getCase(char16_t ch) const;
  // The form of a code unit for shape number 0 to 3. A code unit outside the table or a
  // shape number outside 0..3 gives ch unchanged.
  char16_t getShape(char16_t ch, int which_shape) const;

  // Every letter in its contextual form, still in reading order.
  std::u16string reshape(std::u16string_view Str) const;
  // Shapes text that is already in visual order: the neighbours of a letter are taken
  // from the other side.
  std::u16string reshape_reverse(std::u16string_view Str) const;
  // reshape, and the Arabic comma U+060C becomes ",".
  std::u16string reshape_browser(std::u16string_view Str) const;

  // The text ready for a left-to-right widget: shaped, reversed into visual order, with
  // every run of number characters kept in reading order. An absent (null) or empty text
  // gives the empty text.
  std::u16string DisplayPersianText(std::u16string_view str) const;
  std::string DisplayPersianText(std::string_view utf8) const;

  // The number characters that keep their reading order: "#$%*+-./" and the ASCII digits.
  static bool isNumber(char16_t ch);

  const Table& Rows() const { return allchar; }

 private:
  Table allchar;
};
