/*
 * Converts between UTF-8 and UTF-16 one code point at a time. Both decoders share ReadSequence,
 * which validates a sequence and says how many bytes to move on; the strict one stops at the first
 * error, while the lenient one writes U+FFFD and goes on. In the other direction NextCodePoint
 * joins surrogate pairs and AppendUtf8 writes the bytes.
 */
#include "text/utf.h"

namespace utf {
namespace {

// One UTF-8 sequence read from a position: the code point and the bytes it took, or, when
// malformed, the length of the longest prefix that could have started a valid sequence
// (so a decoder that replaces errors skips exactly that much, as the Unicode standard
// recommends).
struct Sequence {
  char32_t codePoint;
  std::size_t length;
  bool valid;
};

// Index i must lie inside the input. For E2 82 AC the lead leaves 0x2, the next byte makes it 0x82
// and the last one 0x20AC, with length 3.
Sequence ReadSequence(std::string_view in, std::size_t i) {
  const auto lead = static_cast<unsigned char>(in[i]);
  if (lead < 0x80) return {lead, 1, true};

  std::size_t trailing = 0;
  char32_t codePoint = 0;
  // The allowed range of the first trailing byte rules out overlong forms, encoded
  // surrogates and values above U+10FFFF; later trailing bytes are always 0x80..0xBF.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  // C0 and C1 are left out because they could only encode values below 0x80, which take one byte.
  if (lead >= 0xC2 && lead <= 0xDF) {
    trailing = 1;
    codePoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    trailing = 2;
    codePoint = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    trailing = 3;
    codePoint = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {0, 1, false};
  }

  for (std::size_t k = 1; k <= trailing; ++k) {
    if (i + k >= in.size()) return {0, k, false};
    const auto next = static_cast<unsigned char>(in[i + k]);
    // The byte that does not fit is not counted, so the caller reads it again as a possible lead:
    // in E2 82 61 the length is 2 and the "a" survives.
    if (next < low || next > high) return {0, k, false};
    low = 0x80;
    high = 0xBF;
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  return {codePoint, trailing + 1, true};
}

void AppendUtf16(std::u16string& out, char32_t codePoint) {
  if (codePoint < 0x10000) {
    out.push_back(static_cast<char16_t>(codePoint));
    return;
  }
  // For U+1F600 the offset is 0xF600: its top ten bits, 0x3D, give 0xD83D and its low ten bits,
  // 0x200, give 0xDE00.
  const char32_t offset = codePoint - 0x10000;
  out.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
  out.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
}

void AppendUtf8(std::string& out, char32_t codePoint) {
  if (codePoint < 0x80) {
    out.push_back(static_cast<char>(codePoint));
  } else if (codePoint < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else if (codePoint < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  }
}

}  // namespace

bool Utf8ToUtf16(std::string_view in, std::u16string& out, std::size_t* errorOffset) {
  out.clear();
  // The byte count is enough room: even a four-byte sequence becomes only two units.
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size();) {
    const Sequence sequence = ReadSequence(in, i);
    if (!sequence.valid) {
      if (errorOffset) *errorOffset = i;
      return false;
    }
    AppendUtf16(out, sequence.codePoint);
    i += sequence.length;
  }
  return true;
}

std::u16string Utf8ToUtf16(std::string_view in) {
  std::u16string out;
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size();) {
    const Sequence sequence = ReadSequence(in, i);
    AppendUtf16(out, sequence.valid ? sequence.codePoint : kReplacementCharacter);
    // The length is at least 1 for malformed input too, so the loop always moves forward.
    i += sequence.length;
  }
  return out;
}

char32_t NextCodePoint(std::u16string_view text, std::size_t& i) {
  if (IsPairAt(text, i)) {
    const char32_t codePoint = 0x10000 + ((char32_t{text[i]} - 0xD800) << 10) + (char32_t{text[i + 1]} - 0xDC00);
    i += 2;
    return codePoint;
  }
  const char16_t unit = text[i++];
  if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) return kReplacementCharacter;
  return unit;
}

std::string Utf16ToUtf8(std::u16string_view in) {
  std::string out;
  // Only a first guess: units from U+0800 up, apart from surrogate pairs, take three bytes each,
  // and the string grows when needed.
  out.reserve(in.size() * 2);
  for (std::size_t i = 0; i < in.size();) AppendUtf8(out, NextCodePoint(in, i));
  return out;
}

}  // namespace utf
