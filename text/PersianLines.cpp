/*
 * Shapes text with the object's own converter, or splits it at "$" and emits the pieces from the
 * back through one template for both encodings.
 */
#include "text/PersianLines.h"

namespace {

template <typename Char>
std::basic_string<Char> PiecesLastFirst(std::basic_string_view<Char> text) {
  constexpr Char kSeparator = static_cast<Char>('$');
  constexpr Char kLineBreak = static_cast<Char>('\n');

  std::basic_string<Char> result;
  // This is the exact final size: each "$" is replaced by a line break and one more is added at
  // the end.
  result.reserve(text.size() + 1);
  // Walk from the end: each "$" closes the piece after it.
  std::size_t end = text.size();
  for (std::size_t k = text.size(); k-- > 0;) {
    if (text[k] != kSeparator) continue;
    result.append(text.substr(k + 1, end - (k + 1)));
    result.push_back(kLineBreak);
    end = k;
  }
  // The piece before the first "$", or the whole text without one; empty text therefore gives a
  // single "\n".
  result.append(text.substr(0, end));
  result.push_back(kLineBreak);
  return result;
}

}  // namespace

std::u16string PersianLines::GetText(std::u16string_view text) const { return convertor.DisplayPersianText(text); }

std::string PersianLines::GetText(std::string_view utf8) const { return convertor.DisplayPersianText(utf8); }

std::u16string PersianLines::GetLines(std::u16string_view text) { return PiecesLastFirst(text); }

std::string PersianLines::GetLines(std::string_view utf8) { return PiecesLastFirst(utf8); }
