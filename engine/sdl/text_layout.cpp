#include "engine/sdl/text_layout.h"

#include <fribidi.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>

namespace engine::sdl {

namespace {

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }

bool IsArabicScript(char32_t c) {
  return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF) ||
         (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

bool IsLatinLetter(char32_t c) {
  return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= 0x00C0 && c <= 0x024F && c != 0xD7 && c != 0xF7);
}

// Code points that belong to the letter before them: a line is never split just before one.
bool ContinuesCluster(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 || (c >= 0x06D6 && c <= 0x06ED) ||
         c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F);
}

const char* ScriptOf(std::u32string_view run, bool rtl) {
  if (rtl) return "Arab";
  bool arabic = false;
  for (char32_t c : run) {
    if (IsLatinLetter(c)) return "Latn";
    if (IsArabicScript(c) && !(c >= 0x06F0 && c <= 0x06F9) && !(c >= 0x0660 && c <= 0x0669)) arabic = true;
  }
  return arabic ? "Arab" : "Zyyy";
}

// One paragraph with its resolved bidi levels (right-to-left base direction).
class BidiParagraph {
 public:
  explicit BidiParagraph(std::u32string text) : text_(std::move(text)) {
    const auto n = static_cast<FriBidiStrIndex>(text_.size());
    chars_.assign(text_.begin(), text_.end());
    types_.resize(text_.size());
    brackets_.resize(text_.size());
    levels_.resize(text_.size());
    if (n == 0) return;
    fribidi_get_bidi_types(chars_.data(), n, types_.data());
    fribidi_get_bracket_types(chars_.data(), n, types_.data(), brackets_.data());
    FriBidiParType base = FRIBIDI_PAR_RTL;
    if (fribidi_get_par_embedding_levels_ex(types_.data(), brackets_.data(), n, &base, levels_.data()) == 0) {
      // Out of memory inside FriBidi: treat everything as right to left.
      std::fill(levels_.begin(), levels_.end(), FriBidiLevel{1});
    }
  }

  const std::u32string& text() const { return text_; }

  // The visual runs of the line [start, end), left to right.
  std::vector<TextRun> Runs(size_t start, size_t end, const MeasureRun& measure) const {
    std::vector<TextRun> runs;
    if (end <= start) return runs;
    // Reordering changes the levels of trailing spaces, so each line works on a copy of its own
    // stretch only: the work for a line is in proportion to the line, not to the paragraph.
    const size_t count = end - start;
    std::vector<FriBidiLevel> levels(levels_.begin() + static_cast<std::ptrdiff_t>(start),
                                     levels_.begin() + static_cast<std::ptrdiff_t>(end));
    std::vector<FriBidiStrIndex> map(count);
    auto logicalOrder = [&] {
      for (size_t i = 0; i < count; ++i) map[i] = static_cast<FriBidiStrIndex>(start + i);
    };
    logicalOrder();
    // No flags: marks stay in plain reversed order, so each run is one unbroken logical span.
    if (fribidi_reorder_line(0, types_.data() + start, static_cast<FriBidiStrIndex>(count), 0, FRIBIDI_PAR_RTL,
                             levels.data(), nullptr, map.data()) == 0) {
      // Out of memory inside FriBidi: keep the line in logical order rather than lose it.
      logicalOrder();
    }
    auto levelOf = [&](size_t logical) { return levels[logical - start]; };
    size_t v = 0;
    while (v < count) {
      const size_t first = static_cast<size_t>(map[v]);
      const FriBidiLevel level = levelOf(first);
      size_t lo = first, hi = first;
      size_t w = v + 1;
      for (; w < count; ++w) {
        const size_t logical = static_cast<size_t>(map[w]);
        const size_t previous = static_cast<size_t>(map[w - 1]);
        const bool adjacent = logical + 1 == previous || previous + 1 == logical;
        if (levelOf(logical) != level || !adjacent) break;
        lo = std::min(lo, logical);
        hi = std::max(hi, logical);
      }
      std::u32string_view span(text_.data() + lo, hi - lo + 1);
      TextRun run;
      run.rtl = (level & 1) != 0;
      run.script = ScriptOf(span, run.rtl);
      run.text = EncodeUtf8(span);
      run.width = measure(run.text, run.rtl, run.script);
      runs.push_back(std::move(run));
      v = w;
    }
    return runs;
  }

  // The width of [start, end) when it is one run: one level throughout and nothing that reordering
  // a line would move (white space, explicit marks). Nothing otherwise.
  std::optional<int> SingleRunWidth(size_t start, size_t end, const MeasureRun& measure) const {
    if (end <= start) return 0;
    const FriBidiLevel level = levels_[start];
    for (size_t i = start; i < end; ++i)
      if (levels_[i] != level || FRIBIDI_IS_EXPLICIT_OR_BN_OR_WS(types_[i])) return std::nullopt;
    const std::u32string_view span(text_.data() + start, end - start);
    const bool rtl = (level & 1) != 0;
    return measure(EncodeUtf8(span), rtl, ScriptOf(span, rtl));
  }

  TextLine Line(size_t start, size_t end, const MeasureRun& measure) const {
    while (end > start && IsSpace(text_[end - 1])) --end;
    TextLine line;
    line.runs = Runs(start, end, measure);
    for (const auto& r : line.runs) line.width += r.width;
    return line;
  }

 private:
  std::u32string text_;
  std::vector<FriBidiChar> chars_;
  std::vector<FriBidiCharType> types_;
  std::vector<FriBidiBracketType> brackets_;
  std::vector<FriBidiLevel> levels_;
};

// The first place at or after `k` where a line may end inside [start, end): never just before a
// mark or joiner that belongs to the letter before it.
size_t CutAtOrAfter(const std::u32string& t, size_t k, size_t end) {
  while (k < end && ContinuesCluster(t[k])) ++k;
  return std::min(k, end);
}

// Probes of a long stretch start this many code points long and double. Measuring prefixes that
// double in length finds a stretch too wide after measuring at most about twice what fits, so an
// unbroken run of any length costs about a line's worth of work per line, not its own length.
constexpr size_t kFirstProbe = 32;

// The longest start of the word at `start` (ending before `end`) that fits, cut only between
// letters; at least one letter even when that alone is too wide.
size_t FittingPrefix(const BidiParagraph& p, size_t start, size_t end, int maxWidth, const MeasureRun& measure) {
  const std::u32string& t = p.text();
  auto fits = [&](size_t cut) { return p.Line(start, cut, measure).width <= maxWidth; };
  size_t good = CutAtOrAfter(t, start + 1, end);  // kept even when too wide
  if (good >= end || !fits(good)) return good;
  // Doubling finds a cut that does not fit (or the end), then halving closes in between.
  size_t bad = end;
  for (size_t length = 2;; length *= 2) {
    const size_t cut = CutAtOrAfter(t, start + length, end);
    if (cut >= end) {
      if (fits(end)) return end;
      break;
    }
    if (!fits(cut)) {
      bad = cut;
      break;
    }
    good = cut;
  }
  for (;;) {
    size_t mid = CutAtOrAfter(t, good + (bad - good) / 2, end);
    if (mid <= good) mid = CutAtOrAfter(t, good + 1, end);
    if (mid >= bad) break;
    if (fits(mid))
      good = mid;
    else
      bad = mid;
  }
  return good;
}

// The width of the word [start, end) alone, or nothing when it is wider than `maxWidth`: a long
// word is found too wide by its doubling prefixes, without measuring all of it.
std::optional<int> WordWidth(const BidiParagraph& p, size_t start, size_t end, int maxWidth,
                             const MeasureRun& measure) {
  for (size_t length = kFirstProbe; start + length < end; length *= 2) {
    const size_t cut = CutAtOrAfter(p.text(), start + length, end);
    if (cut >= end) break;
    if (p.Line(start, cut, measure).width > maxWidth) return std::nullopt;
  }
  // A word is usually one run, measured without reordering it as a line.
  if (auto single = p.SingleRunWidth(start, end, measure)) return single;
  return p.Line(start, end, measure).width;
}

void LayoutParagraph(std::u32string text, int maxWidth, const MeasureRun& measure, std::vector<TextLine>& out) {
  BidiParagraph p(std::move(text));
  const std::u32string& t = p.text();
  const size_t n = t.size();
  if (n == 0 || maxWidth <= 0) {
    out.push_back(p.Line(0, n, measure));
    return;
  }
  // Each word is measured once, and so is each gap of spaces (by its text; gaps repeat): a line
  // is filled while the sum of its words and gaps fits. The line kept is then measured as a
  // whole, which it has to be for its runs; when shaping across the gaps makes it wider than the
  // sum (it hardly ever does), words go back to the next line until it fits.
  std::map<std::u32string, int, std::less<>> gaps;
  auto gapWidth = [&](size_t from, size_t to) {
    if (to <= from) return 0;
    std::u32string_view gap(t.data() + from, to - from);
    auto it = gaps.find(gap);
    if (it == gaps.end()) {
      int w = 0;
      for (const TextRun& r : p.Runs(from, to, measure)) w += r.width;
      it = gaps.emplace(std::u32string(gap), w).first;
    }
    return it->second;
  };
  std::vector<size_t> wordEnds;
  // The word that did not fit at the end of a line, measured already, starts the next one.
  size_t knownStart = std::u32string::npos;
  int knownWidth = 0;
  size_t start = 0;
  while (start < n) {
    size_t end = start;
    int width = 0;
    wordEnds.clear();
    while (end < n) {
      size_t wordStart = end;
      while (wordStart < n && IsSpace(t[wordStart])) ++wordStart;
      size_t wordEnd = wordStart;
      while (wordEnd < n && !IsSpace(t[wordEnd])) ++wordEnd;
      if (wordEnd == wordStart) {  // spaces at the end of the paragraph: they go with the line
        end = n;
        break;
      }
      const int gap = gapWidth(end, wordStart);
      const std::optional<int> word =
          wordStart == knownStart ? knownWidth : WordWidth(p, wordStart, wordEnd, maxWidth, measure);
      if (word && gap + width + *word <= maxWidth) {
        width += gap + *word;
        end = wordEnd;
        wordEnds.push_back(end);
        continue;
      }
      if (word) {
        knownStart = wordStart;
        knownWidth = *word;
      }
      // A word wider than the whole line: it is the one case where a word is split.
      if (wordEnds.empty()) end = FittingPrefix(p, start, wordEnd, maxWidth, measure);
      break;
    }
    TextLine line = p.Line(start, end, measure);
    while (line.width > maxWidth && wordEnds.size() > 1) {
      wordEnds.pop_back();
      end = wordEnds.back();
      line = p.Line(start, end, measure);
    }
    out.push_back(std::move(line));
    start = end;
    while (start < n && IsSpace(t[start])) ++start;
  }
}

template <class F>
void ForEachParagraph(std::string_view text, F&& f) {
  size_t begin = 0;
  for (;;) {
    size_t nl = text.find('\n', begin);
    std::string_view piece = text.substr(begin, nl == std::string_view::npos ? std::string_view::npos : nl - begin);
    if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
    f(piece);
    if (nl == std::string_view::npos) break;
    begin = nl + 1;
  }
}

}  // namespace

std::vector<TextLine> LayoutRtlText(std::string_view text, int maxWidth, const MeasureRun& measure) {
  // A run's width depends only on its text, direction and script, and shaping is most of the
  // work: a text's words repeat (its small words above all), so each distinct run is shaped once
  // for the whole text.
  std::unordered_map<std::string, int> known;
  std::string key;
  const MeasureRun once = [&](const std::string& run, bool rtl, const char* script) {
    key.assign(script);
    key += rtl ? '<' : '>';
    key += run;
    if (auto it = known.find(key); it != known.end()) return it->second;
    const int width = measure(run, rtl, script);
    known.emplace(key, width);
    return width;
  };
  std::vector<TextLine> lines;
  ForEachParagraph(
      text, [&](std::string_view paragraph) { LayoutParagraph(DecodeUtf8(paragraph), maxWidth, once, lines); });
  return lines;
}

std::vector<TextLine> LayoutPlainText(std::string_view text, const MeasureRun& measure) {
  std::vector<TextLine> lines;
  ForEachParagraph(text, [&](std::string_view piece) {
    TextLine line;
    if (!piece.empty()) {
      TextRun run;
      run.text = std::string(piece);
      run.rtl = false;
      run.script = "Zyyy";
      run.width = measure(run.text, false, run.script);
      line.width = run.width;
      line.runs.push_back(std::move(run));
    }
    lines.push_back(std::move(line));
  });
  return lines;
}

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    size_t extra = 0;
    char32_t c = 0;
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    if ((b & 0xE0) == 0xC0) {
      extra = 1;
      c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2;
      c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3;
      c = b & 0x07;
    }
    bool ok = extra > 0 && i + extra < s.size();
    for (size_t k = 1; ok && k <= extra; ++k) {
      const auto cont = static_cast<unsigned char>(s[i + k]);
      ok = (cont & 0xC0) == 0x80;
      c = (c << 6) | (cont & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(c);
    i += extra + 1;
  }
  return out;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char32_t c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

}  // namespace engine::sdl
