#pragma once
// The converter for Persian texts typed into scene text widgets.
//
// Each line is shaped letter by letter from its direct neighbours and reversed into visual
// order; runs of other characters (spaces, Latin text, digits) keep their own order inside
// the reversed line. The lines keep their order, and the ASCII digits become Arabic-Indic
// digits. Fa has its own letter table of 41 letters, independent of PersianChar.
//
// All operations work on UTF-16 code units; the std::string_view overload takes and gives
// UTF-8 (malformed input bytes read as U+FFFD).

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>

class Fa {
 public:
  // Forms indexed 0 isolated, 1 final, 2 initial, 3 medial.
  using Forms = std::array<char16_t, 4>;
  // [0]: joins the letter after it; [1]: joins the letter before it.
  using Joins = std::array<bool, 2>;

  // Converts a text of one or more lines (line ends "\n", "\r\n" or "\r"). The lines are
  // joined with "\n"; a line end at the very end of the input ends the last line and is not
  // repeated in the result.
  static std::u16string faConvert(std::u16string_view input);
  static std::string faConvert(std::string_view utf8);

  // One line, shaped and in visual order (digits are left as they are).
  static std::u16string faConvertLine(std::u16string_view input);

  // The form of curr between prev and next; 0 stands for a missing neighbour. A code unit
  // that is not in the letter table comes back unchanged.
  static char16_t convertChar(char16_t prev, char16_t curr, char16_t next);

  // True for the Arabic block U+0600..U+06FF and the presentation forms U+FE70..U+FEFF.
  static bool isFarsi(char16_t ch);

  // The letter tables, built on first use. Both have the same keys: every letter under its
  // base code point and under its isolated presentation form.
  static const std::unordered_map<char16_t, Forms>& charStorage();
  static const std::unordered_map<char16_t, Joins>& boolStorage();
};
