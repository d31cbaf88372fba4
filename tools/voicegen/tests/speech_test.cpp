// What the player hears: espeak-ng's phonemes for the prepared story text, and the loudness of
// every clip the build ships.

#include <ebur128.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Tests speech in two separate ways: by the phonemes espeak-ng prints and by the measured level of
// the built clips. For phonemes, text goes through voicegen's --prepare mode and then espeak-ng in
// one batch, a line per text, and results are paired with inputs by index, so a size check comes
// before each pairing. One test wants exact phonemes for fixed phrases; the other runs the story's
// words through fault rules first shown to fire on unprepared words. The loudness test derives
// clip names from the story and customer JSON, decodes those files and gathers the faults into one
// report.
const std::string kZwnj = "\xE2\x80\x8C";

// A file that can't be opened reads as an empty string, not as an error; for the JSON files the
// failure then shows up as an exception from parse.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The process id keeps test processes running side by side out of each other's files. Within one
// process the same name gives the same path, so two uses of one name must not overlap.
fs::path Scratch(const std::string& name) {
  return fs::path(testing::TempDir()) / ("speech_" + std::to_string(getpid()) + "_" + name);
}

// Runs a shell command with `input` on stdin and returns its stdout; fails the test on an error.
std::string Run(const std::string& command, const std::string& input) {
  const fs::path in = Scratch("in"), out = Scratch("out");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the shell opens it.
  std::ofstream(in, std::ios::binary) << input;
  const int raw = std::system((command + " < '" + in.string() + "' > '" + out.string() + "'").c_str());
  // std::system returns a wait status, so the exit code can be read from it only after a normal
  // exit. EXPECT is used because ASSERT can't return from a function with a result; on failure the
  // output so far is still returned.
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << command;
  std::string text = ReadText(out);
  fs::remove(in);
  fs::remove(out);
  return text;
}

// What voicegen hands espeak-ng for each line.
std::vector<std::string> Prepare(const std::vector<std::string>& lines) {
  std::string input;
  // The newline is the only separator. A text with a line break inside would go in as two lines
  // and upset the pairing by index.
  for (const auto& l : lines) input += l + "\n";
  return SplitLines(Run("'" VOICEGEN_PATH "' --prepare", input));
}

// espeak-ng's Persian phonemes (`-q -x`) for each text, one clause each.
std::vector<std::string> Phonemes(const std::vector<std::string>& texts) {
  std::string input;
  // The full stop closes the clause, so neighbouring texts are not run together and each gets its
  // own line of phonemes.
  for (const auto& t : texts) input += t + ".\n";
  std::vector<std::string> out;
  for (auto& line : SplitLines(Run("espeak-ng -q -x -v fa --stdin", input))) {
    // For a line of nothing but spaces the search gives npos, so this empties it. On the next line
    // npos + 1 wraps to 0, and erasing from 0 in an empty string is still valid.
    line.erase(0, line.find_first_not_of(' '));
    line.erase(line.find_last_not_of(' ') + 1);
    // Dropping blank lines means a text that yields no phonemes makes the result shorter than the
    // input, which the callers detect by comparing sizes.
    if (!line.empty()) out.push_back(line);
  }
  return out;
}

// The comparison is exact, with stress marks and inner spaces included; just the outer spaces have
// been trimmed by Phonemes.
TEST(SpokenForms, TheStorysHardWordsComeOutAsPersianSpeakersSayThem) {
  const struct {
    const char* written;
    const char* phonemes;
  } kCases[] = {
      // A letter after a non-joiner is a clitic, not the letter's name.
      {"همه‌ش گوشه", "h'amaS g'u:Se:"},
      {"وثیقه‌م رو دادی", "vas'iq1am R'o d'Adi"},
      {"چای‌ت هم بد نبود", "tS'Ajat h'am b'ad n'abu:d"},
      {"دیزی‌ش گرون شده", "diz'ijaS g'eRun S'ode:"},
      {"گوشه‌شه", "gu:S'aSe:"},
      {"عطسه‌ت هم پول داره", "'a:tast h'am p'u:l d'ARe:"},
      // Short colloquial verbs end in "-e", not "-ah".
      {"می‌شه", "m'iSe:"},
      {"می‌گه", "m'ige:"},
      {"نمی‌ره", "n'amiR,e:"},
      {"می‌ده", "m'ide:"},
      // The object marker is "ro"; the preposition is written «روی».
      {"قالی رو روی میز بذار", "q1'Ali R'o R'uje m'iz bez'AR"},
      // The name is Esmal.
      {"اسمال", "'e:sm'Al"},
  };
  std::vector<std::string> written;
  for (const auto& c : kCases) written.push_back(c.written);
  const std::vector<std::string> said = Phonemes(Prepare(written));
  ASSERT_EQ(said.size(), written.size());
  for (size_t i = 0; i < written.size(); ++i) EXPECT_EQ(said[i], kCases[i].phonemes) << kCases[i].written;
}

// A word of the story as written and where it stands.
struct Word {
  std::string text;
  std::string where;
};

std::vector<std::string> Pieces(const std::string& word) {
  std::vector<std::string> out;
  for (size_t start = 0;;) {
    const size_t at = word.find(kZwnj, start);
    out.push_back(word.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return out;
    start = at + kZwnj.size();
  }
}

// Compares bytes, which is sound for whole UTF-8 characters. The size test must come first, or the
// subtraction would wrap around for a short string.
bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Splits a line into its words, without the punctuation around them.
std::vector<std::string> WordsOf(const std::string& line) {
  static const std::vector<std::string> kMarks = {"،", "؛", "؟", "!", ".", "…", "«", "»", ":", "\"", ","};
  std::vector<std::string> out;
  std::istringstream in(line);
  for (std::string w; in >> w;) {
    // Passes repeat until one removes nothing, because marks nest. From "«سلام!»" the first pass
    // takes the outer quotes, since "!" is not yet at the end when it is tried; the second takes
    // the "!"; the third finds nothing. Marks inside a word stay.
    for (bool trimmed = true; trimmed && !w.empty();) {
      trimmed = false;
      for (const auto& m : kMarks) {
        if (w.compare(0, m.size(), m) == 0) w.erase(0, m.size()), trimmed = true;
        if (EndsWith(w, m)) w.erase(w.size() - m.size()), trimmed = true;
      }
    }
    if (!w.empty()) out.push_back(w);
  }
  return out;
}

// The faults of espeak-ng's reading of one written word, given the phonemes it said for it.
// `letterNames` holds the phonemes of each letter said alone.
std::vector<std::string> Faults(const std::string& written, const std::string& phonemes,
                                const std::map<std::string, std::string>& letterNames) {
  std::vector<std::string> faults;
  const std::vector<std::string> pieces = Pieces(written);
  // Starts at 1 because the first piece is the word itself, not something attached to it. A later
  // piece counts only if it is exactly one known letter.
  for (size_t i = 1; i < pieces.size(); ++i) {
    auto name = letterNames.find(pieces[i]);
    if (name != letterNames.end() && phonemes.find(name->second) != std::string::npos)
      faults.push_back("says the letter's name \"" + name->second + "\"");
  }
  // The non-joiner is required here, so a plain word ending in «ه» is not judged by this rule.
  if (pieces.size() > 1 && EndsWith(written, "ه") && EndsWith(phonemes, "ah"))
    faults.push_back("ends in a spoken \"-ah\"");
  if (written == "رو" && phonemes != "R'o") faults.push_back("the object marker is not \"ro\"");
  // rfind with position 0 can match only at the start, so this is a prefix test.
  if (written == "اسمال" && phonemes.rfind("'e", 0) != 0) faults.push_back("the name does not start \"e\"");
  return faults;
}

std::map<std::string, std::string> LetterNames() {
  const std::vector<std::string> letters = {"ا", "ب", "پ", "ت", "ث", "ج", "چ", "ح", "خ", "د", "ذ", "ر", "ز", "ژ", "س", "ش",
                                            "ص", "ض", "ط", "ظ", "ع", "غ", "ف", "ق", "ک", "گ", "ل", "م", "ن", "و", "ه", "ی"};
  // The letters skip Prepare, so these are the names espeak-ng itself gives to bare letters. If
  // the count differs, the pairing can't be relied on and an empty map is returned, which fails
  // the caller's check for 32.
  const std::vector<std::string> names = Phonemes(letters);
  std::map<std::string, std::string> out;
  if (names.size() != letters.size()) return out;
  for (size_t i = 0; i < letters.size(); ++i) out[letters[i]] = names[i];
  return out;
}

// Every dialogue line and customer line of the shipped story.
std::vector<std::pair<std::string, std::string>> StoryLines() {
  std::vector<std::pair<std::string, std::string>> out;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(KAVEL_SOURCE_DIR "/assets/story/dialogues")) files.push_back(e.path());
  // Directory order is unspecified; sorting keeps the report in the same order from run to run.
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    const auto doc = nlohmann::json::parse(ReadText(f));
    const auto& lines = doc.at("dialogueDetails");
    for (size_t i = 0; i < lines.size(); ++i)
      out.emplace_back(f.filename().string() + ": line " + std::to_string(i), lines[i].value("dialogueText", ""));
  }
  const auto shop = nlohmann::json::parse(ReadText(KAVEL_SOURCE_DIR "/assets/shop/customers.json"));
  for (const auto& c : shop.at("customers"))
    for (const auto& [mood, list] : c.at("lines").items())
      for (size_t n = 0; n < list.size(); ++n)
        out.emplace_back("customers.json: " + c.at("id").get<std::string>() + " " + mood + " " + std::to_string(n),
                         list[n].get<std::string>());
  return out;
}

TEST(SpokenForms, NoWordOfTheStoryIsMisread) {
  const auto letterNames = LetterNames();
  ASSERT_EQ(letterNames.size(), 32u);
  // The check itself knows the faults: unprepared, these words are misread.
  const std::vector<std::string> bad = {"همه‌ش", "می‌شه", "رو", "اسمال"};
  // Prepare is skipped on purpose. Each of the four samples can be caught by just one rule of
  // Faults, and by a different one, so together they show that no rule has stopped firing.
  const std::vector<std::string> raw = Phonemes(bad);
  ASSERT_EQ(raw.size(), bad.size());
  for (size_t i = 0; i < bad.size(); ++i) EXPECT_FALSE(Faults(bad[i], raw[i], letterNames).empty()) << bad[i];

  std::vector<Word> words;
  for (const auto& [where, text] : StoryLines())
    for (const auto& w : WordsOf(text)) words.push_back({w, where});
  // Guards against an empty pass: if the story were read from too few lines, there would be no
  // faults to report.
  ASSERT_GT(words.size(), 2000u);
  std::vector<std::string> written;
  for (const auto& w : words) written.push_back(w.text);
  // Words are sent singly, not as sentences, so each line of phonemes belongs to one word and can
  // be traced to its place. Repeated words are kept for the same reason.
  const std::vector<std::string> prepared = Prepare(written);
  ASSERT_EQ(prepared.size(), written.size());
  const std::vector<std::string> said = Phonemes(prepared);
  ASSERT_EQ(said.size(), written.size());
  std::string report;
  for (size_t i = 0; i < words.size(); ++i)
    for (const auto& fault : Faults(words[i].text, said[i], letterNames))
      report += words[i].where + ": «" + words[i].text + "» (" + said[i] + ") " + fault + "\n";
  EXPECT_TRUE(report.empty()) << report;
}

// ---- Loudness of the shipped clips --------------------------------------------------------------

struct Measured {
  bool ok = false;
  double lufs = -HUGE_VAL;
  double truePeakDb = -HUGE_VAL;
  double tailSeconds = 0;
};

// The same measurement voicegen makes (libebur128; a clip under half a second measured with
// silence after it), and the silence after the last sound (40 dB under the clip's peak).
Measured MeasureClip(const fs::path& path) {
  Measured m;
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) return m;
  std::vector<float> s(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
  // The header gives the expected frame count; shrinking to what was really read keeps a short
  // read from leaving zeros that would count as silence.
  s.resize(static_cast<size_t>(sf_readf_float(file, s.data(), info.frames)) * static_cast<size_t>(info.channels));
  sf_close(file);
  // Accepting one channel only lets the rest treat s.size() as the frame count and channel 0 as
  // the whole clip. A stereo file is therefore reported like an unreadable one.
  if (info.channels != 1 || s.empty()) return m;
  ebur128_state* st = ebur128_init(1, static_cast<unsigned long>(info.samplerate), EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
  ebur128_add_frames_float(st, s.data(), s.size());
  const size_t minimum = static_cast<size_t>(0.5 * info.samplerate);
  // The silence goes to the meter but not into s, so it does not lengthen the measured tail. At
  // 22050 Hz the minimum is 11025 samples, and a clip of 8000 gets 3025 zeros.
  if (s.size() < minimum) {
    std::vector<float> pad(minimum - s.size(), 0.0f);
    ebur128_add_frames_float(st, pad.data(), pad.size());
  }
  double peak = 0;
  ebur128_loudness_global(st, &m.lufs);
  ebur128_true_peak(st, 0, &peak);
  ebur128_destroy(&st);
  // Turns amplitude into decibels: 0.5 is about -6. Zero has no logarithm, hence the separate
  // case.
  m.truePeakDb = peak > 0 ? 20 * std::log10(peak) : -HUGE_VAL;
  float top = 0;
  for (float v : s) top = std::max(top, std::fabs(v));
  // Ends up one past the last sample that reaches 1% of the peak, which is 40 dB down: with a peak
  // of 0.5, anything under 0.005 is silence. In an all-zero clip nothing is below the limit, so
  // the tail is 0 and the loudness check has to catch it.
  size_t last = s.size();
  while (last > 0 && std::fabs(s[last - 1]) < top * 0.01f) --last;
  m.tailSeconds = static_cast<double>(s.size() - last) / info.samplerate;
  m.ok = true;
  return m;
}

TEST(ShippedClips, EveryVoiceAndCustomerIsAtOneLoudnessUnderThePeakWithAShortTail) {
  const fs::path sounds = KAVEL_ASSETS_OUT "/sounds";
  std::vector<std::pair<std::string, fs::path>> clips;
  for (const auto& e : fs::directory_iterator(KAVEL_SOURCE_DIR "/assets/story/dialogues")) {
    const auto doc = nlohmann::json::parse(ReadText(e.path()));
    const auto& lines = doc.at("dialogueDetails");
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string name = e.path().stem().string() + "_" + std::to_string(i);
      // A blank line has no speech to hold to a level, so its clip is left out, but it still uses
      // up its index in the names.
      if (lines[i].value("dialogueText", "").find_first_not_of(" \t\r\n") != std::string::npos)
        clips.emplace_back(name, sounds / "voice" / (name + ".ogg"));
    }
  }
  const auto shop = nlohmann::json::parse(ReadText(KAVEL_SOURCE_DIR "/assets/shop/customers.json"));
  for (const auto& c : shop.at("customers"))
    for (const auto& [mood, kind] : std::map<std::string, std::string>{{"Hi", "hi"}, {"AngryLeft", "angry"},
                                                                        {"ThanksLeft", "thanks"}})
      for (size_t n = 1; n <= c.at("lines").at(mood).size(); ++n) {
        // Customer clips count from 1 while dialogue clips count from 0: the second "Hi" line ends
        // in _hi_2.
        const std::string name = c.at("id").get<std::string>() + "_" + kind + "_" + std::to_string(n);
        clips.emplace_back(name, sounds / "shop" / (name + ".ogg"));
      }
  ASSERT_GT(clips.size(), 300u);
  std::string report;
  // The starting values lie beyond the levels expected, so the first measured clip replaces them:
  // 0 for a minimum of negative levels, -100 for the maxima.
  double quietest = 0, loudest = -100, peak = -100, tail = 0;
  for (const auto& [name, path] : clips) {
    const Measured m = MeasureClip(path);
    if (!m.ok) {
      report += name + ": missing or unreadable\n";
      continue;
    }
    quietest = std::min(quietest, m.lufs);
    loudest = std::max(loudest, m.lufs);
    peak = std::max(peak, m.truePeakDb);
    tail = std::max(tail, m.tailSeconds);
    // Adding 20 gives the distance from -20 LUFS: -20.8 is 0.8 away and passes, -18.7 is 1.3 away
    // and is reported.
    if (std::fabs(m.lufs + 20.0) > 1.0) report += name + ": " + std::to_string(m.lufs) + " LUFS, not -20 ±1\n";
    if (m.truePeakDb > -1.0) report += name + ": true peak " + std::to_string(m.truePeakDb) + " dBTP, above -1\n";
    if (m.tailSeconds > 0.2) report += name + ": " + std::to_string(m.tailSeconds) + " s of silence at the end\n";
  }
  std::printf("%zu clips: %.2f to %.2f LUFS, true peaks up to %.2f dBTP, tails up to %.3f s\n", clips.size(), quietest,
              loudest, peak, tail);
  EXPECT_TRUE(report.empty()) << report;
}

}  // namespace
