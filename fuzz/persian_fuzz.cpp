// The Persian converters: any bytes as UTF-8 text (and as UTF-16 code units) through the letter
// shaping and the line converter; the shaping turns whatever comes in into valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "text/Fa.h"
#include "text/Numbers.h"
#include "text/PersianLines.h"
#include "text/utf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view utf8(reinterpret_cast<const char*>(data), size);
  std::u16string check;
  if (!utf::Utf8ToUtf16(Fa::faConvert(utf8), check)) __builtin_trap();
  // The line splitter works on bytes: valid text in, valid text out.
  const bool valid = utf::Utf8ToUtf16(utf8, check);
  if (valid && !utf::Utf8ToUtf16(PersianLines::GetLines(utf8), check)) __builtin_trap();
  (void)PersianDigits(std::string(utf8));
  // The same bytes as UTF-16 code units, lone surrogates and all.
  std::u16string units(size / 2, u'\0');
  if (!units.empty()) std::memcpy(units.data(), data, units.size() * 2);
  (void)Fa::faConvert(std::u16string_view(units));
  (void)PersianLines::GetLines(std::u16string_view(units));
  if (!utf::Utf8ToUtf16(utf::Utf16ToUtf8(units), check)) __builtin_trap();
  return 0;
}
