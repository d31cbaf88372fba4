/*
 * Turns the text of a gift service's reply into a fixed list of gifts, and sorts transport error
 * texts into three kinds. ReadGiftAnswer splits the body into lines and walks them block by block,
 * stopping at the first fault. The helpers hand out views into the caller's text, so that text
 * must outlive them; what is returned owns its strings. No state is kept between calls.
 */
#include "gifts/GiftProtocol.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

#include "engine/log.h"
#include "text/utf.h"

namespace Pellor {
namespace {

// Ends a line at "\n", "\r" or "\r\n", so "a\r\nb" gives "a" and "b". Empty lines in between are
// kept, which keeps the line numbers in fault texts right, but a final line end adds no empty
// line.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// from_chars takes no leading "+", so it is dropped first. The whole line must be used up: " +12 "
// gives 12, while "12x", an empty line or a number beyond 32 bits gives nothing.
std::optional<int32_t> ReadInt(std::string_view line) {
  line = Trim(line);
  if (!line.empty() && line.front() == '+') line.remove_prefix(1);
  int32_t value = 0;
  auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
  if (ec != std::errc() || end != line.data() + line.size() || line.empty()) return std::nullopt;
  return value;
}

}  // namespace

GiftAnswer ReadGiftAnswer(std::string_view body) {
  GiftAnswer answer;
  auto lines = Lines(body);
  if (lines.empty() || Lower(Trim(lines[0])).rfind("done", 0) != 0) return answer;
  answer.kind = AnswerKind::Gifts;
  // Takes a zero-based index and reports it counted from 1. Gifts read before the fault stay in
  // the answer.
  auto broken = [&](size_t line, const char* what) {
    answer.kind = AnswerKind::Broken;
    answer.fault = "line " + std::to_string(line + 1) + ": " + what;
  };
  size_t at = 1;
  size_t filled = 0;
  // n counts blocks read and filled counts gifts kept. A refused block uses up one of the ten
  // reads but leaves no gap in the list, and the gifts window relies on that when it stops at the
  // first empty slot.
  for (size_t n = 0; n < kMaxGifts && at < lines.size(); ++n) {
    // Blank lines after the last block are no block.
    size_t next = at;
    while (next < lines.size() && Trim(lines[next]).empty()) ++next;
    if (next == lines.size()) break;
    auto category = ReadInt(lines[at]);
    if (!category) {
      broken(at, "the category is not a whole number");
      break;
    }
    auto item = at + 1 < lines.size() ? ReadInt(lines[at + 1]) : std::nullopt;
    if (!item) {
      broken(at + 1, at + 1 < lines.size() ? "the item is not a whole number" : "the answer ends before the item");
      break;
    }
    at += 2;
    std::string reason;
    bool closed = false;
    for (; at < lines.size(); ++at) {
      if (lines[at].rfind("---", 0) == 0) {
        closed = true;
        ++at;
        break;
      }
      // Joins reason lines with "\n". Empty lines before the first text vanish because reason is
      // still empty then; later ones are kept.
      if (!reason.empty()) reason += '\n';
      reason += lines[at];
    }
    if (!closed) {
      broken(at, "the answer ends inside a gift (no \"---\" line)");
      break;
    }
    if (*category == kCoinsCategory && (*item < 0 || *item > kMaxGiftCoins)) {
      engine::Log::Warningf("gift service: refused a gift of %d coins (a gift holds 0 to %d)", *item, kMaxGiftCoins);
      continue;
    }
    if (!IsKnownCategory(*category)) {
      engine::Log::Warningf("gift service: skipped a gift of the unknown category %d", *category);
      continue;
    }
    // The trip through UTF-16 and back is what replaces malformed bytes.
    answer.gifts[filled++] = GiftStruct{*category, *item, utf::Utf16ToUtf8(utf::Utf8ToUtf16(reason)), true};
  }
  return answer;
}

std::optional<GiftList> ParseGifts(std::string_view body) {
  GiftAnswer answer = ReadGiftAnswer(body);
  if (answer.kind == AnswerKind::NotAGiftAnswer) return std::nullopt;
  return answer.gifts;
}

std::string ShownReason(std::string_view reason) {
  const std::u16string text = utf::Utf8ToUtf16(reason);
  size_t cut = 0;  // code units of the first kMaxShownReason - 1 code points
  size_t points = 0;
  for (size_t i = 0; i < text.size(); ++points) {
    // With 101 code points, cut is set when 99 have been passed, so the result is 99 and the "…".
    // A text of exactly 100 is returned whole.
    if (points + 1 == kMaxShownReason) cut = i;
    utf::NextCodePoint(text, i);
  }
  if (points <= kMaxShownReason) return utf::Utf16ToUtf8(text);
  return utf::Utf16ToUtf8(std::u16string_view(text).substr(0, cut)) + "…";
}

// The order of the tests matters: "failed to connect: network is unreachable" fits both groups and
// must count as NoInternet.
GiftError ClassifyError(std::string_view errorText) {
  const std::string text = Lower(errorText);
  auto has = [&](const char* words) { return text.find(words) != std::string::npos; };
  // The name could not be looked up, or no route leads out: the player's network.
  if (has("resolve") || has("network is unreachable") || has("no route to host")) return GiftError::NoInternet;
  // The network works, the service did not: refused, silent, or an HTTP error status.
  if (has("couldn't connect") || has("connection refused") || has("failed to connect") || has("timed out") ||
      has("timeout") || has("not found") || has("notfound") || text.rfind("http", 0) == 0)
    return GiftError::ServerNotAvailable;
  return GiftError::General;
}

}  // namespace Pellor
