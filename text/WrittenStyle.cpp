#include "text/WrittenStyle.h"

#include <array>
#include <cstdint>

namespace style {

namespace {

constexpr std::string_view kZwnj = "\xE2\x80\x8C";

// The code point starting at byte i (i advanced past it); 0 at the end.
char32_t Next(std::string_view s, size_t& i) {
  if (i >= s.size()) return 0;
  const auto c = static_cast<unsigned char>(s[i]);
  size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
  if (i + n > s.size()) n = s.size() - i;
  char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
  for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  i += n;
  return cp;
}

// The code point that ends just before byte i; 0 at the start.
char32_t Before(std::string_view s, size_t i) {
  if (i == 0) return 0;
  size_t start = i - 1;
  while (start > 0 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
  return Next(s, start);
}

char32_t At(std::string_view s, size_t i) { return Next(s, i); }

// Letters of a word: Arabic-script letters and marks, the non-joiner that holds a word's parts
// together, and Latin letters.
bool IsWordPart(char32_t c) {
  return (c >= 0x0621 && c <= 0x065F) || c == 0x0670 || (c >= 0x0671 && c <= 0x06D3) || c == 0x200C ||
         (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsPersianDigit(char32_t c) { return c >= 0x06F0 && c <= 0x06F9; }

// Every place `needle` stands as a whole word (or words) in `text`.
std::vector<size_t> WholeWords(std::string_view text, std::string_view needle) {
  std::vector<size_t> at;
  for (size_t p = text.find(needle); p != std::string_view::npos; p = text.find(needle, p + 1))
    if (!IsWordPart(Before(text, p)) && !IsWordPart(At(text, p + needle.size()))) at.push_back(p);
  return at;
}

std::string Quote(std::string_view s) { return "«" + std::string(s) + "»"; }

// Spelled one way only: the form on the left is refused for the one on the right.
struct Spelling {
  std::string_view wrong;
  std::string_view right;
};
constexpr std::array kSpellings = {
    Spelling{"این‌جا", "اینجا"},       Spelling{"همه چی", "همه‌چی"},     Spelling{"همه چیز", "همه‌چیز"},
    Spelling{"همه جا", "همه‌جا"},       Spelling{"همه جور", "همه‌جور"},   Spelling{"درجه یک", "درجه‌یک"},
    Spelling{"درجه یکم", "درجه‌یکم"},   Spelling{"به موقع", "به‌موقع"},   Spelling{"یکدسته", "یه‌دست"},
    Spelling{"یکدست", "یه‌دست"},        Spelling{"هیچ جا", "هیچ‌جا"},     Spelling{"هیچ کس", "هیچ‌کس"},
    Spelling{"هیچ وقت", "هیچ‌وقت"},     Spelling{"همین جا", "همین‌جا"},   Spelling{"کافه", "قهوه‌خونه (قهوه‌خانه)"},
    Spelling{"همینجا", "همین‌جا"},      Spelling{"اینجوری", "این‌جوری"}, Spelling{"همینجوری", "همین‌جوری"},
};

// Polite plural verbs that speak to the player as «شما».
// (A list, not a rule of endings: «می‌گوید», "he says", ends as «می‌روید», "you go", does.)
constexpr std::array<std::string_view, 30> kPoliteVerbs = {
    "کنید",       "بکنید",      "بزنید",      "بدهید",      "بروید",       "بیایید",     "ببینید",     "بخرید",
    "بگیرید",     "بودید",      "زدید",       "کردید",      "رفتید",      "دارید",       "هستید",      "بفرمایید",
    "بمانید",     "بخوانید",    "بنویسید",    "می‌روید",    "نمی‌روید",   "می‌کنید",     "می‌خواهید", "می‌توانید",
    "می‌شوید",    "می‌دهید",    "می‌زنید",    "می‌آیید",    "می‌دانید",   "می‌بینید"};

void CheckSpelling(std::string_view text, std::vector<std::string>& out) {
  for (const auto& s : kSpellings)
    if (!WholeWords(text, s.wrong).empty())
      out.push_back("spelling: " + Quote(s.wrong) + " is written " + Quote(s.right));
  // The verb prefix holds on to its verb with a non-joiner: «می‌شه», never «می شه» or «میشه».
  for (std::string_view prefix : {std::string_view("می"), std::string_view("نمی")})
    for (size_t p : WholeWords(text, prefix)) {
      const char32_t after = At(text, p + prefix.size());
      if (after == ' ') out.push_back("spelling: " + Quote(std::string(prefix) + " …") + " is written with a non-joiner, " +
                                      Quote(std::string(prefix) + "\u200c…"));
    }
}

void CheckEllipsis(std::string_view text, std::vector<std::string>& out) {
  if (text.find("...") != std::string_view::npos) out.push_back("ellipsis: «...» is written «…» (one character)");
}

// The ezafe after a silent «ه» is «هٔ», not «ه‌ی»: «خانوادهٔ اسمال».
void CheckEzafe(std::string_view text, std::vector<std::string>& out) {
  const std::string pattern = std::string("ه") + std::string(kZwnj) + "ی";
  for (size_t p = text.find(pattern); p != std::string_view::npos; p = text.find(pattern, p + 1)) {
    if (IsWordPart(At(text, p + pattern.size()))) continue;
    size_t start = p;
    while (start > 0 && IsWordPart(Before(text, start))) {
      size_t back = start - 1;
      while (back > 0 && (static_cast<unsigned char>(text[back]) & 0xC0) == 0x80) --back;
      start = back;
    }
    const std::string_view word = text.substr(start, p + pattern.size() - start);
    out.push_back("ezafe: " + Quote(word) + " is written " + Quote(std::string(word.substr(0, word.size() - pattern.size())) + "هٔ"));
  }
}

// Numbers: Persian digits only, and thousands grouped with «٬» (U+066C): «۱۰٬۸۰۰».
void CheckNumbers(std::string_view text, std::vector<std::string>& out) {
  bool latin = false, arabic = false;
  size_t run = 0;
  std::string digits;
  auto endRun = [&] {
    if (run >= 4) out.push_back("number: " + Quote(digits) + " groups its thousands with «٬», as «۱۰٬۸۰۰»");
    run = 0;
    digits.clear();
  };
  bool persianText = false;
  for (size_t i = 0; i < text.size();) {
    const size_t start = i;
    const char32_t c = Next(text, i);
    if (c >= 0x0621 && c <= 0x06D3) persianText = true;
    if (c >= '0' && c <= '9') latin = true;
    if (c >= 0x0660 && c <= 0x0669) arabic = true;
    if (IsPersianDigit(c)) {
      ++run;
      digits += text.substr(start, i - start);
    } else {
      endRun();
    }
  }
  endRun();
  if (persianText && latin) out.push_back("number: digits are written in Persian («۰۱۲۳…»), not 0-9");
  if (arabic) out.push_back("number: digits are Persian («۴۵۶»), not Arabic-Indic («٤٥٦»)");
}

// The interface says «تو» to the player.
void CheckAddress(std::string_view text, std::vector<std::string>& out) {
  if (!WholeWords(text, "شما").empty()) out.push_back("address: the interface says «تو» to the player, not «شما»");
  for (std::string_view verb : kPoliteVerbs)
    if (!WholeWords(text, verb).empty())
      out.push_back("address: the interface says «تو» to the player: " + Quote(verb) + " is a «شما» form");
}

}  // namespace

std::vector<std::string> Problems(std::string_view text, TextKind kind) {
  std::vector<std::string> out;
  CheckSpelling(text, out);
  CheckEllipsis(text, out);
  CheckEzafe(text, out);
  CheckNumbers(text, out);
  if (kind == TextKind::Interface) CheckAddress(text, out);
  return out;
}

}  // namespace style
