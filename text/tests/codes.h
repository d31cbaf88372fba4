#pragma once
// Test helper: a UTF-16 text written as its code units, "U+FE91 U+FE90", so a failing
// comparison shows which unit differs.

#include <cstdio>
#include <string>
#include <string_view>

inline std::string Codes(std::u16string_view text) {
  std::string out;
  for (const char16_t unit : text) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(unit));
    if (!out.empty()) out += ' ';
    out += buffer;
  }
  return out;
}
