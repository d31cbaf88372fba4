#pragma once
// UTF-8 <-> UTF-16 conversion for the Persian text converters.
//
// The game keeps text as UTF-8; the converters work on UTF-16 code units, because their
// letter tables and joining rules are defined per code unit. These helpers sit at the edge
// between the two.

#include <cstddef>
#include <string>
#include <string_view>

namespace utf {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

constexpr bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// True when a surrogate pair starts at index i of text.
constexpr bool IsPairAt(std::u16string_view text, std::size_t i) {
  return i + 1 < text.size() && IsHighSurrogate(text[i]) && IsLowSurrogate(text[i + 1]);
}

// Strict decoding: well-formed UTF-8 only (no overlong forms, no encoded surrogates,
// nothing above U+10FFFF). On success returns true and sets out. On failure returns false,
// leaves out unspecified and, if errorOffset is given, sets it to the byte offset of the
// first malformed sequence.
bool Utf8ToUtf16(std::string_view in, std::u16string& out, std::size_t* errorOffset = nullptr);

// Lenient decoding for text inside the game: every malformed sequence becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view in);

// Encodes UTF-16 as UTF-8. A surrogate without its partner becomes U+FFFD, so the result is
// always well-formed.
std::string Utf16ToUtf8(std::u16string_view in);

// Reads the code point at index i and advances i past it (two units for a surrogate pair,
// one otherwise; a lone surrogate reads as U+FFFD). i must be less than text.size().
char32_t NextCodePoint(std::u16string_view text, std::size_t& i);

}  // namespace utf
