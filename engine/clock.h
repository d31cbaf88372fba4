#pragma once
// The local clock. Moments are local calendar date and time to the second; the one text form
// used wherever a moment is stored is "YYYY-MM-DD HH:MM:SS" (24-hour, zero-padded), which does
// not depend on the device's language and keeps whole seconds.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct DateTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  bool operator==(const DateTime&) const = default;

  // Seconds since 1970-01-01 00:00:00 of the same (local, naive) calendar.
  int64_t ToSeconds() const;
  static DateTime FromSeconds(int64_t seconds);
};

std::string FormatTimeText(const DateTime& moment);
// Parses exactly the form FormatTimeText writes; anything else (including an impossible date
// such as February 30) gives nothing.
std::optional<DateTime> ParseTimeText(std::string_view text);

class LocalClock {
 public:
  // The current local time: the system clock, or the fixed start set with SetStart plus the
  // real seconds the run has counted since (see Advance).
  DateTime Now() const;
  // Pins the clock to a start moment; from then on it moves only with Advance.
  void SetStart(const DateTime& start);
  // Called by the frame loop with unscaled frame time when the clock is pinned.
  void Advance(double realSeconds);
  bool IsPinned() const { return pinned_; }

 private:
  bool pinned_ = false;
  int64_t startSeconds_ = 0;
  double elapsed_ = 0;
};

}  // namespace engine
