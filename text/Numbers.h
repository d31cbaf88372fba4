#pragma once
// Every number a player reads is written here, in one style: Persian digits (U+06F0..U+06F9),
// a minus sign in front of a negative number, and the Persian thousands separator «٬» (U+066C)
// between groups of three digits, in every panel and counter alike.

#include <string>

// `value` in Persian digits, grouped by thousands: 14377 is «۱۴٬۳۷۷».
std::string PersianNumber(long long value);

// The same digits as `ascii` with every ASCII digit replaced by its Persian digit and every
// other character kept ("02 : 05", "+20").
std::string PersianDigits(const std::string& ascii);
