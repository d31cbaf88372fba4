/*
 * Both functions emit UTF-8 through AppendDigit, which needs d in 0 to 9.
 */
#include "text/Numbers.h"

#include <cstdio>

namespace {

// U+06F0 + d is the two bytes DB B0+d in UTF-8.
void AppendDigit(std::string& out, int d) {
  out.push_back(static_cast<char>(0xDB));
  out.push_back(static_cast<char>(0xB0 + d));
}

}  // namespace

std::string PersianDigits(const std::string& ascii) {
  std::string out;
  out.reserve(ascii.size() * 2);
  for (char c : ascii) {
    if (c >= '0' && c <= '9')
      AppendDigit(out, c - '0');
    else
      out.push_back(c);
  }
  return out;
}

std::string PersianNumber(long long value) {
  char ascii[32];
  std::snprintf(ascii, sizeof ascii, "%lld", value);
  // The sign is cut from the text, not by negating value, which would overflow for the smallest
  // long long.
  const std::string digits = ascii[0] == '-' ? ascii + 1 : ascii;
  std::string out = ascii[0] == '-' ? "-" : "";
  for (size_t i = 0; i < digits.size(); ++i) {
    // In 14377 the separator precedes index 2, where three digits remain.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += "\u066C";
    AppendDigit(out, digits[i] - '0');
  }
  return out;
}
