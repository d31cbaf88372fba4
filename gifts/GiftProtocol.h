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

// The categories the game grants: a number of coins, a normal apprentice, a VIP apprentice.
inline constexpr int32_t kCoinsCategory = -1;
inline constexpr int32_t kNormalApprenticeCategory = 702;
inline constexpr int32_t kVipApprenticeCategory = 703;
inline constexpr bool IsKnownCategory(int32_t c) {
  return c == kCoinsCategory || c == kNormalApprenticeCategory || c == kVipApprenticeCategory;
}
// The most coins one gift may hold: twice the most the game itself ever pays out at once (a VIP
// apprentice's 50000) and 50 times its dearest quest. A bigger number, or a negative one, is a
// fault or a forgery on the way, not a gift.
inline constexpr int32_t kMaxGiftCoins = 100000;

// What an answer is: a gift answer (its first line begins with "done" and every block after it is
// whole), something else (a Wi-Fi login page, a proxy's page: its first line is not "done"), or a
// gift answer cut short or garbled (a block without its "---" line, a number line that is not a
// whole number). Only a whole gift answer is ever collected from; the window shows the other two
// as an error with retry.
enum class AnswerKind { Gifts, NotAGiftAnswer, Broken };
struct GiftAnswer {
  AnswerKind kind = AnswerKind::NotAGiftAnswer;
  GiftList gifts{};  // the gifts read (before the fault, for a broken answer)
  std::string fault;  // for a broken answer, what is wrong and on which line
};
// A coin gift of fewer than 0 or more than kMaxGiftCoins coins, and a gift of a category the game
// does not know, are left out (logged); the gifts after them are read on. Bytes of a reason that
// are not UTF-8 become U+FFFD: the service's text is never trusted to be well formed.
GiftAnswer ReadGiftAnswer(std::string_view body);

// The gifts of an answer, or nothing when its first line does not begin with "done"; a broken
// answer gives the gifts read before its fault.
std::optional<GiftList> ParseGifts(std::string_view body);

// The most of a reason the gifts window shows, in code points: its place in the window holds two
// lines of some 40 letters, and the studio's reasons are one short line. A longer reason is cut
// to kMaxShownReason - 1 code points followed by "…".
inline constexpr size_t kMaxShownReason = 100;
std::string ShownReason(std::string_view reason);

// Which of the three messages fits a transport error text. No network: the service's name could
// not be resolved, or no network reaches it. The service did not answer: the connection was
// refused or timed out, or it answered with an HTTP error. Anything else is general.
enum class GiftError { NoInternet, ServerNotAvailable, General };
GiftError ClassifyError(std::string_view errorText);

}  // namespace Pellor
