/*
 * Runs one table of texts through both engine::ParseReal and engine::ParseWhole, then tries
 * engine::FloatFrom on doubles inside and outside the range of a float. In both tests std::nullopt
 * stands for a refusal.
 */
#include "engine/number_parse.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <optional>

// Text a person typed, read as a number only when all of it is one and it fits.
TEST(NumberParse, OnlyWholeDecimalTextInRangeReads) {
  struct Case {
    const char* text;
    std::optional<double> real;    // ParseReal(text, -1e10, 1e10)
    std::optional<int64_t> whole;  // ParseWhole(text, 0, 1e15)
  } cases[] = {
      {"400", 400, 400},
      {"4e2", 400, 400},
      {"1.5", 1.5, std::nullopt},
      {"-3", -3, std::nullopt},
      {"1e300", std::nullopt, std::nullopt},
      {"1e400", std::nullopt, std::nullopt},
      {"nan", std::nullopt, std::nullopt},
      {"inf", std::nullopt, std::nullopt},
      {"0x10", std::nullopt, std::nullopt},
      {" 5", std::nullopt, std::nullopt},
      {"5 ", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"1000000000000000", std::nullopt, 1000000000000000},
      {"1000000000000001", std::nullopt, std::nullopt},
  };
  // The two parsers get different ranges, so 1000000000000000 is refused as a real (above 1e10)
  // but read as a whole number, being exactly the upper limit; one more is refused by both.
  for (const auto& c : cases) {
    EXPECT_EQ(engine::ParseReal(c.text, -1e10, 1e10), c.real) << c.text;
    EXPECT_EQ(engine::ParseWhole(c.text, 0, 1000000000000000), c.whole) << c.text;
  }
}

TEST(NumberParse, DoublesBeyondAFloatAreNotFloats) {
  EXPECT_EQ(engine::FloatFrom(1.5), 1.5f);
  // The lowest finite float still converts, while -1e39 lies below it (about -3.4e38) and is
  // refused.
  EXPECT_EQ(engine::FloatFrom(-FLT_MAX), -FLT_MAX);
  EXPECT_EQ(engine::FloatFrom(1e300), std::nullopt);
  EXPECT_EQ(engine::FloatFrom(-1e39), std::nullopt);
  EXPECT_EQ(engine::FloatFrom(NAN), std::nullopt);
}
