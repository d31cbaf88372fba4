#pragma once
// Numbers read from text a person wrote (command-line flags, script lines) and from JSON content,
// checked for range before they are converted: a value that does not fit the type it goes into
// is refused, never converted (converting it would be undefined).

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// The whole text is a decimal number (as strtod reads it: "12", "1.5", "2e3") that is finite
// and within [min, max]. "nan", "inf", empty text and trailing characters are refused.
std::optional<double> ParseReal(std::string_view text, double min, double max);
// The same for a whole number: "400" and "4e2" are whole, "1.5" is not.
std::optional<int64_t> ParseWhole(std::string_view text, int64_t min, int64_t max);

// A double as a float when it is finite and inside float's range; content keeps its numbers
// in floats.
std::optional<float> FloatFrom(double value);

}  // namespace engine
