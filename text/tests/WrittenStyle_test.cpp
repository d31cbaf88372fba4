// The written style's rules, one fixture each: a line that breaks the rule and is refused with
// the rule named, and the same line written in the style, which passes.

#include "text/WrittenStyle.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using style::TextKind;

std::string All(const std::vector<std::string>& problems) {
  std::string out;
  for (const auto& p : problems) out += p + "\n";
  return out;
}

TEST(WrittenStyle, EachRuleRefusesTheTextThatBreaksItAndPassesTheStyle) {
  const struct {
    const char* rule;
    TextKind kind;
    const char* wrong;
    const char* problem;  // part of the message for the wrong text
    const char* right;
  } kCases[] = {
      {"spelling table", TextKind::Speech, "این‌جا چی کار می‌کنی؟", "«این‌جا» is written «اینجا»", "اینجا چی کار می‌کنی؟"},
      {"missing non-joiner", TextKind::Speech, "همه چی رو باختم.", "«همه چی» is written «همه‌چی»", "همه‌چی رو باختم."},
      {"missing non-joiner", TextKind::Speech, "به موقع اومدی.", "«به موقع» is written «به‌موقع»", "به‌موقع اومدی."},
      {"tea house", TextKind::Speech, "بدو بیا کافه.", "«کافه» is written «قهوه‌خونه", "بدو بیا قهوه‌خونه."},
      {"verb prefix", TextKind::Speech, "دهنم باز می شه!", "with a non-joiner", "دهنم باز می‌شه!"},
      {"ellipsis", TextKind::Speech, "فقط... یه کم پول.", "«...» is written «…»", "فقط… یه کم پول."},
      {"ezafe", TextKind::Speech, "عموم همه‌ی دلال‌ها رو می‌شناسه.", "«همه‌ی» is written «همهٔ»",
       "عموم همهٔ دلال‌ها رو می‌شناسه."},
      {"thousands", TextKind::Interface, "۱۰۹۰۰ سکه", "«۱۰۹۰۰» groups its thousands", "۱۰٬۹۰۰ سکه"},
      {"Latin digits", TextKind::Interface, "هر سفارش 20 سکه!", "digits are written in Persian", "هر سفارش ۲۰ سکه!"},
      {"Arabic digits", TextKind::Interface, "هر سفارش ٢٠ سکه!", "not Arabic-Indic", "هر سفارش ۲۰ سکه!"},
      {"address", TextKind::Interface, "برای ادامه لمس کنید", "«کنید» is a «شما» form", "برای ادامه لمس کن"},
      {"address", TextKind::Interface, "از بازی بیرون می‌روید؟", "«می‌روید» is a «شما» form", "از بازی بیرون می‌روی؟"},
      {"address", TextKind::Interface, "ممنون که شما همراه کاول بودی", "not «شما»", "ممنون که همراه کاول بودی"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.rule) + ": " + c.wrong);
    const std::string wrong = All(style::Problems(c.wrong, c.kind));
    EXPECT_NE(wrong.find(c.problem), std::string::npos) << wrong;
    EXPECT_EQ(All(style::Problems(c.right, c.kind)), "");
  }
}

TEST(WrittenStyle, WordsThatOnlyLookLikeAWrongFormPass) {
  // A longer word that holds a refused form, a character's polite «شما», and a number too short
  // to group are all in the style.
  for (const char* text : {"نام بازی را در کافه‌بازار جست‌وجو کن.", "نمی‌دونم چی بگم.", "میرزا، شما هم فهمیدین؟",
                           "۰۲ : ۰۰", "هر سفارش ۲۰ سکه!", "داستان به پایان رسید", "همه‌جا چراغونی بود."})
    EXPECT_EQ(All(style::Problems(text, TextKind::Speech)), "") << text;
  EXPECT_EQ(All(style::Problems("داستان به پایان رسید؛ ممنون که همراه کاول بودی", TextKind::Interface)), "");
  // The same «شما» in the interface is refused.
  EXPECT_NE(All(style::Problems("میرزا، شما هم فهمیدین؟", TextKind::Interface)), "");
}

}  // namespace
