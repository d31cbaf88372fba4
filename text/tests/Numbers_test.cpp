/*
 * Compares the UTF-8 strings from both number writers with literal expected text, from grouping
 * edges to input without digits.
 */
#include "text/Numbers.h"

#include <gtest/gtest.h>

TEST(PersianNumber, WritesPersianDigitsGroupedByThousands) {
  struct Case {
    long long value;
    const char* shown;
  };
  // 999 and 1000 straddle the first separator; -1500 shows the sign stays outside the grouping.
  const Case cases[] = {
      {0, "۰"},
      {20, "۲۰"},
      {999, "۹۹۹"},
      {1000, "۱٬۰۰۰"},
      {14377, "۱۴٬۳۷۷"},
      {50000, "۵۰٬۰۰۰"},
      {1234567, "۱٬۲۳۴٬۵۶۷"},
      {2147483647, "۲٬۱۴۷٬۴۸۳٬۶۴۷"},
      {-1500, "-۱٬۵۰۰"},
      {-2147483648LL, "-۲٬۱۴۷٬۴۸۳٬۶۴۸"},
  };
  for (const Case& c : cases) EXPECT_EQ(PersianNumber(c.value), c.shown) << c.value;
}

TEST(PersianDigits, ReplacesOnlyTheDigits) {
  EXPECT_EQ(PersianDigits("02 : 05"), "۰۲ : ۰۵");
  EXPECT_EQ(PersianDigits("+20"), "+۲۰");
  EXPECT_EQ(PersianDigits("II"), "II");
}
