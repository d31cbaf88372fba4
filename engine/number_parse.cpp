#include "engine/number_parse.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>

namespace engine {

std::optional<double> ParseReal(std::string_view text, double min, double max) {
  // strtod skips leading space and reads hexadecimal and "nan"/"inf": only plain decimal text
  // counts here.
  if (text.empty() || text.size() > 64) return std::nullopt;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return std::nullopt;
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
  if (v < min || v > max) return std::nullopt;
  return v;
}

std::optional<int64_t> ParseWhole(std::string_view text, int64_t min, int64_t max) {
  // Through a double, so "4e2" reads; beyond 2^53 doubles skip whole numbers, so the range
  // stays inside it.
  constexpr double kExact = 9007199254740992.0;
  const double lo = std::max(static_cast<double>(min), -kExact), hi = std::min(static_cast<double>(max), kExact);
  auto v = ParseReal(text, lo, hi);
  if (!v || *v != std::floor(*v)) return std::nullopt;
  return static_cast<int64_t>(*v);
}

std::optional<float> FloatFrom(double value) {
  if (!std::isfinite(value) || value > FLT_MAX || value < -FLT_MAX) return std::nullopt;
  return static_cast<float>(value);
}

}  // namespace engine
