#include "text/Fa.h"

#include <algorithm>
#include <cstddef>

#include "text/utf.h"

namespace {

struct Letter {
  char16_t base;
  char16_t isolated;
  char16_t final;
  // 0 for a letter that does not join the letter after it: it uses its isolated form as
  // initial form and its final form as medial form.
  char16_t initial;
  char16_t medial;
  bool joinsAfter;
};

// The order matters: under its base code point, each of the first
// kLettersKeyedWithBaseIsolated letters has the base code point itself as isolated form;
// the letters after them keep their isolated presentation form there too.
constexpr std::size_t kLettersKeyedWithBaseIsolated = 33;
constexpr Letter kLetters[] = {
    {0x0627, 0xFE8D, 0xFE8E, 0, 0, false},  // alef
    {0x0628, 0xFE8F, 0xFE90, 0xFE91, 0xFE92, true},  // beh
    {0x067E, 0xFB56, 0xFB57, 0xFB58, 0xFB59, true},  // peh
    {0x062A, 0xFE95, 0xFE96, 0xFE97, 0xFE98, true},  // teh
    {0x062B, 0xFE99, 0xFE9A, 0xFE9B, 0xFE9C, true},  // theh
    {0x062C, 0xFE9D, 0xFE9E, 0xFE9F, 0xFEA0, true},  // jeem
    {0x0686, 0xFB7A, 0xFB7B, 0xFB7C, 0xFB7D, true},  // tcheh
    {0x062D, 0xFEA1, 0xFEA2, 0xFEA3, 0xFEA4, true},  // hah
    {0x062E, 0xFEA5, 0xFEA6, 0xFEA7, 0xFEA8, true},  // khah
    {0x062F, 0xFEA9, 0xFEAA, 0, 0, false},  // dal
    {0x0630, 0xFEAB, 0xFEAC, 0, 0, false},  // thal
    {0x0631, 0xFEAD, 0xFEAE, 0, 0, false},  // reh
    {0x0632, 0xFEAF, 0xFEB0, 0, 0, false},  // zain
    {0x0698, 0xFB8A, 0xFB8B, 0, 0, false},  // jeh
    {0x0633, 0xFEB1, 0xFEB2, 0xFEB3, 0xFEB4, true},  // seen
    {0x0634, 0xFEB5, 0xFEB6, 0xFEB7, 0xFEB8, true},  // sheen
    {0x0635, 0xFEB9, 0xFEBA, 0xFEBB, 0xFEBC, true},  // sad
    {0x0636, 0xFEBD, 0xFEBE, 0xFEBF, 0xFEC0, true},  // dad
    {0x0637, 0xFEC1, 0xFEC2, 0xFEC3, 0xFEC4, true},  // tah
    {0x0638, 0xFEC5, 0xFEC6, 0xFEC7, 0xFEC8, true},  // zah
    {0x0639, 0xFEC9, 0xFECA, 0xFECB, 0xFECC, true},  // ain
    {0x063A, 0xFECD, 0xFECE, 0xFECF, 0xFED0, true},  // ghain
    {0x0641, 0xFED1, 0xFED2, 0xFED3, 0xFED4, true},  // feh
    {0x0642, 0xFED5, 0xFED6, 0xFED7, 0xFED8, true},  // qaf
    {0x06A9, 0xFB8E, 0xFB8F, 0xFB90, 0xFB91, true},  // keheh
    {0x06AF, 0xFB92, 0xFB93, 0xFB94, 0xFB95, true},  // gaf
    {0x0644, 0xFEDD, 0xFEDE, 0xFEDF, 0xFEE0, true},  // lam
    {0x0645, 0xFEE1, 0xFEE2, 0xFEE3, 0xFEE4, true},  // meem
    {0x0646, 0xFEE5, 0xFEE6, 0xFEE7, 0xFEE8, true},  // noon
    {0x0648, 0xFEED, 0xFEEE, 0, 0, false},  // waw
    {0x0647, 0xFEE9, 0xFEEA, 0xFEEB, 0xFEEC, true},  // heh
    {0x06CC, 0xFBFC, 0xFBFD, 0xFBFE, 0xFBFF, true},  // farsi yeh
    {0x0622, 0xFE81, 0xFE82, 0, 0, false},  // alef with madda above
    {0x064A, 0xFEF1, 0xFEF2, 0xFEF3, 0xFEF4, true},  // yeh
    {0x0629, 0xFE93, 0xFE94, 0, 0, false},  // teh marbuta
    {0x0649, 0xFEEF, 0xFEF0, 0, 0, false},  // alef maksura
    {0x0624, 0xFE85, 0xFE86, 0, 0, false},  // waw with hamza above
    {0x0623, 0xFE83, 0xFE84, 0, 0, false},  // alef with hamza above
    {0x0625, 0xFE87, 0xFE88, 0, 0, false},  // alef with hamza below
    {0x0643, 0xFED9, 0xFEDA, 0xFEDB, 0xFEDC, true},  // kaf
    {0x0626, 0xFE89, 0xFE8A, 0xFE8B, 0xFE8C, true},  // yeh with hamza above
};

struct Tables {
  std::unordered_map<char16_t, Fa::Forms> forms;
  std::unordered_map<char16_t, Fa::Joins> joins;
};

Tables BuildTables() {
  Tables tables;
  for (std::size_t k = 0; k < std::size(kLetters); ++k) {
    const Letter& letter = kLetters[k];
    const Fa::Forms presentation = {
        letter.isolated,
        letter.final,
        letter.joinsAfter ? letter.initial : letter.isolated,
        letter.joinsAfter ? letter.medial : letter.final,
    };
    Fa::Forms underBase = presentation;
    if (k < kLettersKeyedWithBaseIsolated) underBase[0] = letter.base;

    const Fa::Joins joins = {letter.joinsAfter, true};
    tables.forms.emplace(letter.isolated, presentation);
    tables.forms.emplace(letter.base, underBase);
    tables.joins.emplace(letter.isolated, joins);
    tables.joins.emplace(letter.base, joins);
  }
  return tables;
}

const Tables& LetterTables() {
  static const Tables tables = BuildTables();
  return tables;
}

void AppendReversed(std::u16string& out, const std::u16string& pending) {
  out.append(pending.rbegin(), pending.rend());
}

}  // namespace

const std::unordered_map<char16_t, Fa::Forms>& Fa::charStorage() { return LetterTables().forms; }

const std::unordered_map<char16_t, Fa::Joins>& Fa::boolStorage() { return LetterTables().joins; }

bool Fa::isFarsi(char16_t ch) { return (ch >= 0x0600 && ch <= 0x06FF) || (ch >= 0xFE70 && ch <= 0xFEFF); }

char16_t Fa::convertChar(char16_t prev, char16_t curr, char16_t next) {
  const auto& joins = boolStorage();
  const auto& forms = charStorage();

  const auto before = joins.find(prev);
  const int a = (before != joins.end() && before->second[0]) ? 1 : 0;
  const auto after = joins.find(next);
  const int b = (after != joins.end() && after->second[1]) ? 1 : 0;

  const auto letter = forms.find(curr);
  if (letter == forms.end()) return curr;
  return letter->second[static_cast<std::size_t>(a + 2 * b)];
}

std::u16string Fa::faConvertLine(std::u16string_view input) {
  std::u16string R;  // pending characters that are not Persian
  std::u16string O;
  O.reserve(input.size());

  for (std::size_t k = 0; k < input.size(); ++k) {
    const char16_t c = input[k];
    if (!isFarsi(c)) {
      R.push_back(c);
      continue;
    }
    const char16_t prev = k > 0 ? input[k - 1] : 0;
    const char16_t next = k + 1 < input.size() ? input[k + 1] : 0;
    AppendReversed(O, R);
    O.push_back(convertChar(prev, c, next));
    R.clear();
  }
  AppendReversed(O, R);

  // Each pending run went in reversed, so reversing the whole line restores its order; a
  // surrogate pair inside such a run keeps its two units in order.
  std::reverse(O.begin(), O.end());
  return O;
}

std::u16string Fa::faConvert(std::u16string_view input) {
  std::u16string out;
  out.reserve(input.size());

  std::size_t start = 0;
  bool first = true;
  while (start < input.size()) {
    std::size_t end = start;
    while (end < input.size() && input[end] != u'\n' && input[end] != u'\r') ++end;

    if (!first) out.push_back(u'\n');
    first = false;
    out += faConvertLine(input.substr(start, end - start));

    // Step over the line end; "\r\n" is one line end.
    start = end;
    if (start < input.size()) {
      const bool crlf = input[start] == u'\r' && start + 1 < input.size() && input[start + 1] == u'\n';
      start += crlf ? 2 : 1;
    }
  }

  for (char16_t& c : out) {
    if (c >= u'0' && c <= u'9') c = static_cast<char16_t>(0x0660 + (c - u'0'));
  }
  return out;
}

std::string Fa::faConvert(std::string_view utf8) {
  return utf::Utf16ToUtf8(faConvert(std::u16string_view(utf::Utf8ToUtf16(utf8))));
}
