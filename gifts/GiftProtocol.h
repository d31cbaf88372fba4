#pragma once
// The gift service's answer and its error texts, as plain functions.
//
// The answer is text in lines: the first line (trimmed, any case) begins with "done", then gift
// blocks follow: a category line, an item line (decimal 32-bit integers), any number of reason
// lines, and a line beginning with "---". At most 10 gifts are read.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Pellor {

struct GiftStruct {
  int32_t CategoryID = 0;
  int32_t ItemID = 0;
  std::string Reason;
  bool isFull = false;
};

inline constexpr size_t kMaxGifts = 10;
using GiftList = std::array<GiftStruct, kMaxGifts>;

// The category whose item is a number of coins.
inline constexpr int32_t kCoinsCategory = -1;
// The most coins one gift may hold: twice the most the game itself ever pays out at once (a VIP
// apprentice's 50000) and 50 times its dearest quest. A bigger number, or a negative one, is a
// fault or a forgery on the way, not a gift.
inline constexpr int32_t kMaxGiftCoins = 100000;

// The gifts of an answer, or nothing when its first line does not begin with "done". A block cut
// short (no "---" line, or a number line that is not a whole number) ends the list there; the
// gifts read before it stand. A coin gift of fewer than 0 or more than kMaxGiftCoins coins is
// refused (logged and left out); the gifts after it are read on. Bytes of a reason that are not
// UTF-8 become U+FFFD: the service's text is never trusted to be well formed.
std::optional<GiftList> ParseGifts(std::string_view body);

// The most of a reason the gifts window shows, in code points: its place in the window holds two
// lines of some 40 letters, and the studio's reasons are one short line. A longer reason is cut
// to kMaxShownReason - 1 code points followed by "…".
inline constexpr size_t kMaxShownReason = 100;
std::string ShownReason(std::string_view reason);

// Which of the three messages fits a transport error text.
enum class GiftError { NoInternet, ServerNotAvailable, General };
GiftError ClassifyError(std::string_view errorText);

}  // namespace Pellor
