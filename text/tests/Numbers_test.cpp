/*
 * Compares written numbers with literal Persian text, including the sign, the separators and the
 * characters that must survive.
 */
#include "text/Numbers.h"

#include <gtest/gtest.h>

TEST(PersianNumber, WritesPersianDigitsGroupedWhenAsked) {
  struct Case {
    long long value;
    bool grouped;
    const char* shown;
  };
  // 999 and 1000 lie on either side of the first separator, and -1500 shows that the minus sign
  // does not count as a digit when grouping.
  const Case cases[] = {
      {0, false, "۰"},
      {20, false, "۲۰"},
      {1234567, false, "۱۲۳۴۵۶۷"},
      {999, true, "۹۹۹"},
      {1000, true, "۱٬۰۰۰"},
      {50000, true, "۵۰٬۰۰۰"},
      {2147483647, true, "۲٬۱۴۷٬۴۸۳٬۶۴۷"},
      {-1500, true, "-۱٬۵۰۰"},
  };
  for (const Case& c : cases) EXPECT_EQ(PersianNumber(c.value, c.grouped), c.shown) << c.value;
}

TEST(PersianDigits, ReplacesOnlyTheDigits) {
  EXPECT_EQ(PersianDigits("02 : 05"), "۰۲ : ۰۵");
  EXPECT_EQ(PersianDigits("+20"), "+۲۰");
  EXPECT_EQ(PersianDigits("II"), "II");
}
