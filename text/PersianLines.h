#pragma once
// Persian text lines: one shared display converter and two text operations on it, usable
// without the engine (the scene component Kavel::PersianLang wraps it).

#include <string>
#include <string_view>

#include "text/PersianChar.h"

class PersianLines {
 public:
  // The text ready for a left-to-right widget (PersianChar::DisplayPersianText).
  std::u16string GetText(std::u16string_view text) const;
  std::string GetText(std::string_view utf8) const;

  // The pieces of the text between "$" signs, last piece first, each followed by a line
  // break ("\n"). Empty pieces count, so the result has one line per piece. The pieces are
  // not converted.
  static std::u16string GetLines(std::u16string_view text);
  // "$" is a single byte in UTF-8 and never part of a longer sequence, so the UTF-8 form
  // splits the bytes directly and passes everything else through untouched.
  static std::string GetLines(std::string_view utf8);

  const PersianChar& Convertor() const { return convertor; }

 private:
  PersianChar convertor;
};
