// voicegen: speaks every line of the story's dialogues with espeak-ng's Persian voice and stores
// each line as an OGG Vorbis clip, voice/<dialogue>_<line>.ogg, the name the story loader expects.
// With --customers it also speaks the grocery shop's customers: every line of every mood of every
// customer becomes shop/<id>_<mood>_<n>.ogg (mood hi, angry or thanks; n from 1), in the voice the
// customer's entry gives. A dialogue line is spoken in its speaker's voice from the story's cast
// (--cast, assets/story/characters.json by default), the same file the game takes the speakers'
// names and portraits from.
//
//   voicegen [--dialogues DIR [--cast FILE]] [--customers FILE] --out DIR [--jobs N] [--spoken FILE]
//   voicegen --prepare [--spoken FILE]    (prints each line of stdin as it is handed to espeak-ng)
//
// Between the written line and espeak-ng stands a text-preparation step: spoken.json (beside this
// file) holds spoken forms of words and rules for clitics and short colloquial verbs, so the
// synthesiser says what a Persian speaker says while the line on screen stays as written. Every
// clip is then trimmed to a short fixed tail of silence and normalised to one loudness (EBU R128
// integrated loudness, measured with libebur128) under a true-peak ceiling.
//
// A clip is regenerated only when it is missing or older than its dialogue or customers file (or
// than this program, the spoken forms or, for dialogues, the cast), so a build with nothing changed costs a
// directory scan. Lines are spoken by up to N espeak-ng processes at once. A customers file with
// any mistake in it is reported (file and JSON place) and none of its clips are written.

#include <ebur128.h>
#include <sndfile.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// How a speaker or a customer sounds: the Persian voice's variant, espeak-ng pitch 0..99 (50 is
// its normal) and speed in words a minute.
struct Voice {
  std::string variant;  // appended to the Persian voice as "fa+<variant>"
  int pitch = 50;
  int speed = 175;
};

constexpr int kSilentRate = 22050;
constexpr double kSilentSeconds = 0.3;

// One line to speak: where it comes from (for messages and the up-to-date check), how to say it
// and where its clip goes.
struct Job {
  fs::path source;
  std::string where;
  std::string variant;
  int pitch = 50;
  int speed = 175;
  std::string text;
  fs::path out;
};

struct Options {
  fs::path dialogues;
  fs::path customers;
  fs::path out;
  fs::path spoken = VOICEGEN_SPOKEN_DEFAULT;
  fs::path cast = VOICEGEN_CAST_DEFAULT;
  bool prepare = false;
  unsigned jobs = 0;
};

std::mutex gLogMutex;

void Report(const std::string& message) {
  std::lock_guard lock(gLogMutex);
  std::fprintf(stderr, "voicegen: %s\n", message.c_str());
}

const std::string& Where(const Job& job) { return job.where; }

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        Report(std::string(name) + " needs a value");
        return nullptr;
      }
      return argv[++i];
    };
    if (arg == "--dialogues") {
      const char* v = value("--dialogues");
      if (!v) return false;
      options.dialogues = v;
    } else if (arg == "--customers") {
      const char* v = value("--customers");
      if (!v) return false;
      options.customers = v;
    } else if (arg == "--out") {
      const char* v = value("--out");
      if (!v) return false;
      options.out = v;
    } else if (arg == "--spoken") {
      const char* v = value("--spoken");
      if (!v) return false;
      options.spoken = v;
    } else if (arg == "--cast") {
      const char* v = value("--cast");
      if (!v) return false;
      options.cast = v;
    } else if (arg == "--prepare") {
      options.prepare = true;
    } else if (arg == "--jobs") {
      const char* v = value("--jobs");
      if (!v) return false;
      char* end = nullptr;
      long n = std::strtol(v, &end, 10);
      if (*end != '\0' || n < 1 || n > 256) {
        Report("--jobs expects a number from 1 to 256");
        return false;
      }
      options.jobs = static_cast<unsigned>(n);
    } else {
      Report("unknown argument \"" + arg + "\"");
      return false;
    }
  }
  if (options.prepare) return true;
  if ((options.dialogues.empty() && options.customers.empty()) || options.out.empty()) {
    std::fprintf(stderr,
                 "usage: voicegen [--dialogues DIR [--cast FILE]] [--customers FILE] --out DIR [--jobs N]\n"
                 "                [--spoken FILE]\n"
                 "       voicegen --prepare [--spoken FILE]\n");
    return false;
  }
  if (options.jobs == 0) options.jobs = std::max(1u, std::thread::hardware_concurrency());
  return true;
}

// Reads a JSON file into `doc`. Returns false (after reporting) when it cannot be read or parsed.
bool ReadJson(const fs::path& file, nlohmann::json& doc) {
  std::ifstream in(file);
  if (!in) {
    Report(file.string() + ": cannot be read");
    return false;
  }
  doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded()) {
    Report(file.string() + ": not valid JSON");
    return false;
  }
  return true;
}

// Reads one dialogue file into jobs. Returns false (after reporting) when the file is unusable.
bool ReadDialogue(const fs::path& file, const fs::path& voiceDir, const std::map<std::string, Voice>& voices,
                  std::vector<Job>& jobs, size_t& lineCount) {
  nlohmann::json doc;
  if (!ReadJson(file, doc)) return false;
  if (!doc.is_object() || !doc.contains("dialogueDetails") || !doc["dialogueDetails"].is_array()) {
    Report(file.string() + ": expected an object with a \"dialogueDetails\" list");
    return false;
  }
  const auto& lines = doc["dialogueDetails"];
  std::string name = file.stem().string();
  bool ok = true;
  lineCount = lines.size();
  for (size_t i = 0; i < lines.size(); ++i) {
    Job job;
    job.source = file;
    job.where = file.string() + ": line " + std::to_string(i);
    const auto& entry = lines[i];
    if (!entry.is_object()) {
      Report(Where(job) + ": expected an object");
      ok = false;
      continue;
    }
    std::string speaker = "Kavel";  // a line that names no speaker is Kavel's, as the game reads it
    if (auto it = entry.find("character"); it != entry.end()) {
      if (!it->is_string()) {
        Report(Where(job) + ": \"character\" must be a name");
        ok = false;
        continue;
      }
      speaker = it->get<std::string>();
    }
    auto voice = voices.find(speaker);
    if (voice == voices.end()) {
      Report(Where(job) + ": no voice for speaker \"" + speaker + "\" (not in the cast)");
      ok = false;
      continue;
    }
    job.variant = voice->second.variant;
    job.pitch = voice->second.pitch;
    job.speed = voice->second.speed;
    if (auto it = entry.find("dialogueText"); it != entry.end()) {
      if (!it->is_string()) {
        Report(Where(job) + ": \"dialogueText\" must be text");
        ok = false;
        continue;
      }
      job.text = it->get<std::string>();
    }
    job.out = voiceDir / (name + "_" + std::to_string(i) + ".ogg");
    jobs.push_back(std::move(job));
  }
  return ok;
}

bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

// The customers' moods: the key in the customers file and the short name in the clip's file name.
constexpr std::array<std::array<const char*, 2>, 3> kMoods = {
    {{"Hi", "hi"}, {"AngryLeft", "angry"}, {"ThanksLeft", "thanks"}}};

bool IsId(const std::string& id) {
  return !id.empty() && std::all_of(id.begin(), id.end(),
                                    [](unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

// A key as a step of a JSON pointer ("~" and "/" escaped).
std::string PointerStep(const std::string& key) {
  std::string out;
  for (char c : key) out += c == '~' ? std::string("~0") : c == '/' ? std::string("~1") : std::string(1, c);
  return out;
}

// ---- What espeak-ng is asked to say --------------------------------------------------------------

constexpr const char* kZwnj = "\xE2\x80\x8C";  // U+200C, the zero-width non-joiner

// The spoken forms and rules of spoken.json.
struct Spoken {
  std::map<std::string, std::string> words;  // written word -> what is said
  std::vector<std::string> clitics;          // single letters glued to the word before a non-joiner
  std::string copula;                        // a letter that may follow a clitic («ه»: "is")
  std::vector<std::string> verbPrefixes;     // «می», «نمی»
  size_t maxStemLetters = 0;
  std::string verbEnding;
};

Spoken gSpoken;

// The code points of a UTF-8 text, each as its own string.
std::vector<std::string> CodePoints(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

// Reads spoken.json. Reports `file: /json/place: problem` and returns false on any mistake.
bool LoadSpoken(const fs::path& file, Spoken& spoken) {
  nlohmann::json doc;
  if (!ReadJson(file, doc)) return false;
  auto fail = [&](const std::string& place, const std::string& problem) {
    Report(file.string() + ": " + place + ": " + problem);
    return false;
  };
  auto letters = [](const std::string& s) { return CodePoints(s).size(); };
  if (!doc.is_object()) return fail("/", "expected an object with \"words\", \"clitics\" and \"shortVerbs\"");
  auto words = doc.find("words");
  if (words == doc.end() || !words->is_object()) return fail("/words", "expected an object of written: spoken words");
  for (const auto& [key, value] : words->items()) {
    if (key == "about") continue;
    if (!value.is_string() || IsBlank(value.get<std::string>()) || key.find(' ') != std::string::npos)
      return fail("/words/" + PointerStep(key), "expected one word said as a text");
    spoken.words[key] = value.get<std::string>();
  }
  auto clitics = doc.find("clitics");
  if (clitics == doc.end() || !clitics->is_object() || !clitics->contains("letters") ||
      !(*clitics)["letters"].is_array())
    return fail("/clitics", "expected an object with a \"letters\" list");
  const auto& list = (*clitics)["letters"];
  for (size_t i = 0; i < list.size(); ++i) {
    if (!list[i].is_string() || letters(list[i].get<std::string>()) != 1)
      return fail("/clitics/letters/" + std::to_string(i), "expected a single letter");
    spoken.clitics.push_back(list[i].get<std::string>());
  }
  if (auto copula = clitics->find("copula"); copula != clitics->end()) {
    if (!copula->is_string() || letters(copula->get<std::string>()) != 1)
      return fail("/clitics/copula", "expected a single letter");
    spoken.copula = copula->get<std::string>();
  }
  auto verbs = doc.find("shortVerbs");
  if (verbs == doc.end() || !verbs->is_object()) return fail("/shortVerbs", "expected an object");
  auto prefixes = verbs->find("prefixes");
  if (prefixes == verbs->end() || !prefixes->is_array()) return fail("/shortVerbs/prefixes", "expected a list of texts");
  for (size_t i = 0; i < prefixes->size(); ++i) {
    if (!(*prefixes)[i].is_string() || IsBlank((*prefixes)[i].get<std::string>()))
      return fail("/shortVerbs/prefixes/" + std::to_string(i), "expected a text");
    spoken.verbPrefixes.push_back((*prefixes)[i].get<std::string>());
  }
  auto stem = verbs->find("maxStemLetters");
  if (stem == verbs->end() || !stem->is_number_integer() || stem->get<long long>() < 1 || stem->get<long long>() > 9)
    return fail("/shortVerbs/maxStemLetters", "expected a whole number from 1 to 9");
  spoken.maxStemLetters = static_cast<size_t>(stem->get<long long>());
  auto ending = verbs->find("ending");
  if (ending == verbs->end() || !ending->is_string() || letters(ending->get<std::string>()) != 1)
    return fail("/shortVerbs/ending", "expected a single letter");
  spoken.verbEnding = ending->get<std::string>();
  return true;
}

// Punctuation that may stand before or after a word; it is kept as it is around the spoken word.
bool IsPunctuation(const std::string& cp) {
  static const std::set<std::string> kMarks = {"،", "؛", "؟", "!", ".", "…", "«", "»", ":", "\"", "'", "(", ")",
                                               ",", "?", ";", "-", "–", "—"};
  return kMarks.count(cp) > 0;
}

std::string Join(const std::vector<std::string>& parts, size_t from = 0, size_t to = std::string::npos) {
  std::string out;
  for (size_t i = from; i < std::min(to, parts.size()); ++i) out += parts[i];
  return out;
}

// One word (no spaces, no punctuation) as it is to be said.
std::string PrepareWord(const std::string& word, const Spoken& spoken) {
  if (auto it = spoken.words.find(word); it != spoken.words.end()) return it->second;
  std::vector<std::string> pieces;
  for (size_t start = 0;;) {
    const size_t at = word.find(kZwnj, start);
    pieces.push_back(word.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + std::strlen(kZwnj);
  }
  std::string out = pieces[0];
  for (size_t i = 1; i < pieces.size(); ++i) {
    const std::string& piece = pieces[i];
    const std::vector<std::string> cps = CodePoints(piece);
    const bool clitic = (cps.size() == 1 || (cps.size() == 2 && !spoken.copula.empty() && cps[1] == spoken.copula)) &&
                        std::find(spoken.clitics.begin(), spoken.clitics.end(), cps[0]) != spoken.clitics.end();
    const bool shortVerb = i == 1 && !cps.empty() && cps.size() <= spoken.maxStemLetters &&
                           cps.back() == spoken.verbEnding &&
                           std::find(spoken.verbPrefixes.begin(), spoken.verbPrefixes.end(), pieces[0]) !=
                               spoken.verbPrefixes.end();
    if (clitic) {
      // «همه‌ش» is said «همش»: the silent «ه» that ended the word goes with the non-joiner.
      std::vector<std::string> before = CodePoints(out);
      if (!before.empty() && before.back() == "ه" && before.size() > 1) before.pop_back();
      out = Join(before) + piece;
    } else if (shortVerb) {
      out += piece;
    } else {
      out += kZwnj + piece;
    }
  }
  return out;
}

// A whole line as it is handed to espeak-ng: every word prepared, spaces and punctuation kept.
std::string PrepareLine(const std::string& line, const Spoken& spoken) {
  std::string out;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\n' || line[i] == '\r') {
      out += line[i++];
      continue;
    }
    size_t end = line.find_first_of(" \t\n\r", i);
    if (end == std::string::npos) end = line.size();
    const std::vector<std::string> cps = CodePoints(line.substr(i, end - i));
    size_t first = 0, last = cps.size();
    while (first < last && IsPunctuation(cps[first])) ++first;
    while (last > first && IsPunctuation(cps[last - 1])) --last;
    out += Join(cps, 0, first);
    if (first < last) out += PrepareWord(Join(cps, first, last), spoken);
    out += Join(cps, last);
    i = end;
  }
  return out;
}

// A mistake in the customers file at a JSON place.
struct Mistake {
  std::string place;
  std::string problem;
};

// Reads the "voice" of the entry at `place` (a customer or a speaker of the cast); false, with the
// mistake, when it is missing or out of range.
bool ReadVoice(const nlohmann::json& entry, const std::string& place, Voice& out, Mistake& mistake) {
  auto fail = [&](const std::string& where, const std::string& problem) {
    mistake = {where, problem};
    return false;
  };
  auto voice = entry.find("voice");
  if (voice == entry.end()) return fail(place, "missing \"voice\"");
  if (!voice->is_object()) return fail(place + "/voice", "expected an object with variant, pitch and speed");
  auto variant = voice->find("variant");
  if (variant == voice->end()) return fail(place + "/voice", "missing \"variant\"");
  if (!variant->is_string() || !IsId(variant->get<std::string>()))
    return fail(place + "/voice/variant", "expected an espeak-ng voice variant such as \"f2\" or \"m3\"");
  auto number = [&](const char* key, int low, int high, int& value) {
    auto it = voice->find(key);
    if (it == voice->end()) return fail(place + "/voice", std::string("missing \"") + key + "\"");
    if (!it->is_number_integer() || it->get<long long>() < low || it->get<long long>() > high)
      return fail(place + "/voice/" + key,
                  "expected a whole number from " + std::to_string(low) + " to " + std::to_string(high));
    value = static_cast<int>(it->get<long long>());
    return true;
  };
  out.variant = variant->get<std::string>();
  return number("pitch", 0, 99, out.pitch) && number("speed", 80, 450, out.speed);
}

// Reads the story's cast (assets/story/characters.json): each speaker's id and voice. The game reads
// the rest of an entry. Any mistake is reported with the file and the JSON place.
bool ReadCast(const fs::path& file, std::map<std::string, Voice>& voices) {
  nlohmann::json doc;
  if (!ReadJson(file, doc)) return false;
  Mistake mistake;
  bool ok = doc.is_array();
  if (!ok) mistake = {"/", "expected a list of speakers"};
  for (size_t i = 0; ok && i < doc.size(); ++i) {
    const std::string place = "/" + std::to_string(i);
    const auto& entry = doc[i];
    auto id = entry.is_object() ? entry.find("id") : entry.end();
    if (!entry.is_object()) {
      mistake = {place, "expected a speaker (an object)"};
      ok = false;
    } else if (id == entry.end() || !id->is_string() || id->get<std::string>().empty()) {
      mistake = {place + (id == entry.end() ? "" : "/id"), "expected the speaker's id"};
      ok = false;
    } else if (voices.count(id->get<std::string>())) {
      mistake = {place + "/id", "\"" + id->get<std::string>() + "\" is given by an earlier speaker too"};
      ok = false;
    } else {
      Voice voice;
      ok = ReadVoice(entry, place, voice, mistake);
      if (ok) voices[id->get<std::string>()] = voice;
    }
  }
  if (!ok) Report(file.string() + ": " + mistake.place + ": " + mistake.problem);
  return ok;
}

// Reads one customer entry at `place` into jobs; returns the first mistake found, if any.
bool ReadCustomer(const nlohmann::json& entry, const std::string& place, const fs::path& file, const fs::path& shopDir,
                  std::set<std::string>& ids, std::vector<Job>& jobs, Mistake& mistake) {
  auto fail = [&](const std::string& where, const std::string& problem) {
    mistake = {where, problem};
    return false;
  };
  if (!entry.is_object()) return fail(place, "expected a customer (an object)");
  auto id = entry.find("id");
  if (id == entry.end()) return fail(place, "missing \"id\"");
  if (!id->is_string() || !IsId(id->get<std::string>()))
    return fail(place + "/id", "expected an id of lower-case letters and digits");
  const std::string name = id->get<std::string>();
  if (!ids.insert(name).second) return fail(place + "/id", "\"" + name + "\" is used by an earlier customer");
  auto shown = entry.find("name");
  if (shown == entry.end()) return fail(place, "missing \"name\"");
  if (!shown->is_string() || IsBlank(shown->get<std::string>())) return fail(place + "/name", "expected a text");

  Voice voice;
  if (!ReadVoice(entry, place, voice, mistake)) return false;

  auto lines = entry.find("lines");
  if (lines == entry.end()) return fail(place, "missing \"lines\"");
  if (!lines->is_object()) return fail(place + "/lines", "expected an object of moods (Hi, AngryLeft, ThanksLeft)");
  for (const auto& [key, value] : lines->items()) {
    const bool known = std::any_of(kMoods.begin(), kMoods.end(), [&](const auto& m) { return key == m[0]; });
    if (!known)
      return fail(place + "/lines/" + PointerStep(key), "unknown mood (expected Hi, AngryLeft or ThanksLeft)");
  }
  for (const auto& mood : kMoods) {
    const std::string moodPlace = place + "/lines/" + mood[0];
    auto list = lines->find(mood[0]);
    if (list == lines->end()) return fail(place + "/lines", std::string("missing \"") + mood[0] + "\"");
    if (!list->is_array()) return fail(moodPlace, "expected a list of texts");
    if (list->empty()) return fail(moodPlace, "expected at least one line");
    for (size_t n = 0; n < list->size(); ++n) {
      const auto& text = (*list)[n];
      const std::string linePlace = moodPlace + "/" + std::to_string(n);
      if (!text.is_string()) return fail(linePlace, "expected a text");
      if (IsBlank(text.get<std::string>())) return fail(linePlace, "the line is empty");
      Job job;
      job.source = file;
      job.where = file.string() + ": " + linePlace;
      job.variant = voice.variant;
      job.pitch = voice.pitch;
      job.speed = voice.speed;
      job.text = text.get<std::string>();
      job.out = shopDir / (name + "_" + mood[1] + "_" + std::to_string(n + 1) + ".ogg");
      jobs.push_back(std::move(job));
    }
  }
  return true;
}

// Reads the customers file into jobs. On any mistake it reports the file and the JSON place and
// adds no job at all, so a broken file never leaves a half-spoken shop behind.
bool ReadCustomers(const fs::path& file, const fs::path& shopDir, std::vector<Job>& jobs) {
  nlohmann::json doc;
  if (!ReadJson(file, doc)) return false;
  Mistake mistake;
  std::vector<Job> read;
  bool ok = true;
  if (!doc.is_object() || !doc.contains("customers")) {
    mistake = {"", "expected an object with a \"customers\" list"};
    ok = false;
  } else if (!doc["customers"].is_array() || doc["customers"].empty()) {
    mistake = {"/customers", "expected a list of customers"};
    ok = false;
  } else {
    std::set<std::string> ids;
    const auto& list = doc["customers"];
    for (size_t i = 0; ok && i < list.size(); ++i)
      ok = ReadCustomer(list[i], "/customers/" + std::to_string(i), file, shopDir, ids, read, mistake);
  }
  if (!ok) {
    Report(file.string() + ": " + (mistake.place.empty() ? "/" : mistake.place) + ": " + mistake.problem);
    return false;
  }
  jobs.insert(jobs.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
  return true;
}

// Removes customer clips that the file no longer asks for (a line, a mood's extra line or a
// customer taken out). Only files named like a customer clip are touched.
void RemoveStaleCustomerClips(const fs::path& shopDir, const std::vector<Job>& jobs) {
  std::set<fs::path> wanted;
  for (const auto& job : jobs)
    if (job.out.parent_path() == shopDir) wanted.insert(job.out);
  std::error_code ec;
  std::vector<fs::path> stale;
  for (const auto& entry : fs::directory_iterator(shopDir, ec)) {
    const fs::path& path = entry.path();
    if (path.extension() != ".ogg" || wanted.count(path)) continue;
    const std::string stem = path.stem().string();
    const bool looksLikeClip = std::any_of(kMoods.begin(), kMoods.end(), [&](const auto& m) {
      return stem.find(std::string("_") + m[1] + "_") != std::string::npos;
    });
    if (looksLikeClip) stale.push_back(path);
  }
  for (const auto& path : stale) fs::remove(path, ec);
}

// Runs espeak-ng without a shell: the text is one argument of its own.
bool Speak(const Job& job, const fs::path& wav) {
  std::string voice = "fa+" + job.variant;
  std::string pitch = std::to_string(job.pitch);
  std::string speed = std::to_string(job.speed);
  std::string wavPath = wav.string();
  const std::string said = PrepareLine(job.text, gSpoken);
  std::vector<std::string> args = {"espeak-ng", "-v", voice, "-p", pitch, "-s", speed, "-w", wavPath, "--", said};
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  int rc = posix_spawnp(&pid, "espeak-ng", nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    Report(Where(job) + ": cannot start espeak-ng: " + std::strerror(rc));
    return false;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      Report(Where(job) + ": waiting for espeak-ng failed: " + std::strerror(errno));
      return false;
    }
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    Report(Where(job) + ": espeak-ng failed (" +
           (WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                              : "signal " + std::to_string(WTERMSIG(status))) +
           ")");
    return false;
  }
  return true;
}

struct SndFile {
  SNDFILE* handle = nullptr;
  SndFile(const fs::path& path, int mode, SF_INFO& info) : handle(sf_open(path.c_str(), mode, &info)) {}
  ~SndFile() {
    if (handle) sf_close(handle);
  }
  SndFile(const SndFile&) = delete;
  SndFile& operator=(const SndFile&) = delete;
};

bool WriteOgg(const Job& job, const fs::path& path, const std::vector<float>& samples, int rate) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = 1;
  info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  SndFile out(path, SFM_WRITE, info);
  if (!out.handle) {
    Report(Where(job) + ": cannot write " + path.string() + ": " + sf_strerror(nullptr));
    return false;
  }
  double quality = 0.3;  // speech from a formant synthesiser needs little
  sf_command(out.handle, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
  auto frames = static_cast<sf_count_t>(samples.size());
  if (sf_writef_float(out.handle, samples.data(), frames) != frames) {
    Report(Where(job) + ": writing " + path.string() + " failed: " + sf_strerror(out.handle));
    return false;
  }
  return true;
}

// Reads a clip (the WAV espeak-ng wrote, or a stored clip read back) and mixes it down to mono (it is mono already, but stay safe).
bool ReadWav(const Job& job, const fs::path& wav, std::vector<float>& mono, int& rate) {
  SF_INFO info{};
  SndFile in(wav, SFM_READ, info);
  if (!in.handle) {
    Report(Where(job) + ": espeak-ng wrote no readable audio: " + sf_strerror(nullptr));
    return false;
  }
  rate = info.samplerate;
  std::vector<float> interleaved(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
  sf_count_t got = sf_readf_float(in.handle, interleaved.data(), info.frames);
  mono.assign(static_cast<size_t>(got), 0.0f);
  for (sf_count_t f = 0; f < got; ++f) {
    float sum = 0;
    for (int c = 0; c < info.channels; ++c) sum += interleaved[static_cast<size_t>(f * info.channels + c)];
    mono[static_cast<size_t>(f)] = sum / static_cast<float>(info.channels);
  }
  return true;
}

// ---- Loudness -------------------------------------------------------------------------------------

constexpr double kTargetLufs = -20.0;   // every voice and customer clip, EBU R128 integrated loudness
constexpr double kPeakLimitDbtp = -1.0;  // true peak never above this
constexpr double kPeakMarginDb = 0.3;    // a stored clip keeps this far under it, whatever decodes it
constexpr double kTailSeconds = 0.12;    // silence kept after the last sound of a line
constexpr double kSoundFloorDb = -40.0;  // below the clip's peak by this much counts as silence
constexpr double kMeasureSeconds = 0.5;  // shorter clips are measured padded with silence to this

struct Loudness {
  double lufs = -HUGE_VAL;
  double truePeakDb = -HUGE_VAL;
};

// Integrated loudness and true peak of a mono clip (libebur128). A clip shorter than one gating
// block is measured with silence after it, which the gate leaves out.
Loudness Measure(const std::vector<float>& samples, int rate) {
  Loudness result;
  ebur128_state* st = ebur128_init(1, static_cast<unsigned long>(rate), EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
  if (!st) return result;
  ebur128_add_frames_float(st, samples.data(), samples.size());
  const size_t minimum = static_cast<size_t>(kMeasureSeconds * rate);
  if (samples.size() < minimum) {
    std::vector<float> pad(minimum - samples.size(), 0.0f);
    ebur128_add_frames_float(st, pad.data(), pad.size());
  }
  double lufs = 0, peak = 0;
  if (ebur128_loudness_global(st, &lufs) == EBUR128_SUCCESS) result.lufs = lufs;
  if (ebur128_true_peak(st, 0, &peak) == EBUR128_SUCCESS && peak > 0) result.truePeakDb = 20.0 * std::log10(peak);
  ebur128_destroy(&st);
  return result;
}

// Cuts the silence after the last sound down to a fixed short tail (or pads up to it), so
// auto-advance and the next line never wait on nothing.
void TrimTail(std::vector<float>& samples, int rate) {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  if (peak <= 0) return;
  const float floor = peak * static_cast<float>(std::pow(10.0, kSoundFloorDb / 20.0));
  size_t last = samples.size();
  while (last > 0 && std::fabs(samples[last - 1]) < floor) --last;
  samples.resize(last + static_cast<size_t>(kTailSeconds * rate), 0.0f);
}

// Keeps every sample under `ceiling` (linear) with a smooth gain: the gain a sample needs is
// spread over a few milliseconds either side, so peaks are pulled down without clicks.
void Limit(std::vector<float>& samples, int rate, float ceiling) {
  const size_t n = samples.size();
  if (n == 0) return;
  std::vector<float> gain(n, 1.0f);
  for (size_t i = 0; i < n; ++i) {
    const float a = std::fabs(samples[i]);
    if (a > ceiling) gain[i] = ceiling / a;
  }
  // 2 ms to reach a peak's gain, 40 ms to let go of it.
  const float attack = 1.0f / std::max(1.0f, 0.002f * static_cast<float>(rate));
  const float release = 1.0f / std::max(1.0f, 0.040f * static_cast<float>(rate));
  for (size_t i = 1; i < n; ++i) gain[i] = std::min(gain[i], gain[i - 1] + release);
  for (size_t i = n - 1; i-- > 0;) gain[i] = std::min(gain[i], gain[i + 1] + attack);
  for (size_t i = 0; i < n; ++i) samples[i] *= gain[i];
}

// Brings a spoken clip to the target loudness with its true peak under `peakDb`.
void Normalise(std::vector<float>& samples, int rate, double peakDb) {
  for (int round = 0; round < 6; ++round) {
    const Loudness now = Measure(samples, rate);
    if (!std::isfinite(now.lufs)) return;  // nothing audible to bring up
    const double gainDb = kTargetLufs - now.lufs;
    if (std::fabs(gainDb) < 0.05 && now.truePeakDb <= peakDb) return;
    const auto gain = static_cast<float>(std::pow(10.0, gainDb / 20.0));
    for (float& s : samples) s *= gain;
    // Sample peaks a little under the true-peak limit, since peaks between samples run higher.
    Limit(samples, rate, static_cast<float>(std::pow(10.0, (peakDb - 0.5) / 20.0)));
  }
}

bool Generate(const Job& job) {
  fs::path dir = job.out.parent_path();
  std::string base = job.out.stem().string();
  fs::path wav = dir / ("." + base + ".wav");
  fs::path part = dir / ("." + base + ".ogg.part");
  std::vector<float> samples;
  int rate = kSilentRate;
  bool ok = true;
  const bool silent = IsBlank(job.text);
  if (silent) {
    samples.assign(static_cast<size_t>(kSilentRate * kSilentSeconds), 0.0f);
  } else {
    ok = Speak(job, wav) && ReadWav(job, wav, samples, rate);
    if (ok && samples.empty()) {
      Report(Where(job) + ": espeak-ng produced no sound");
      ok = false;
    }
    if (ok) TrimTail(samples, rate);
  }
  if (silent) {
    ok = ok && WriteOgg(job, part, samples, rate);
  } else if (ok) {
    // The encoder moves peaks a little: the stored clip is measured again, and spoken under a
    // lower ceiling until it keeps to the limits itself.
    const std::vector<float> spoken = samples;
    double peakDb = kPeakLimitDbtp;
    for (int attempt = 0;; ++attempt) {
      samples = spoken;
      Normalise(samples, rate, peakDb);
      ok = WriteOgg(job, part, samples, rate);
      if (!ok) break;
      std::vector<float> stored;
      int storedRate = 0;
      if (!ReadWav(job, part, stored, storedRate)) {
        ok = false;
        break;
      }
      const Loudness got = Measure(stored, storedRate);
      if ((got.truePeakDb <= kPeakLimitDbtp - kPeakMarginDb && std::fabs(got.lufs - kTargetLufs) <= 0.5) ||
          attempt == 4)
        break;
      peakDb -= 0.5;
    }
  }
  std::error_code ec;
  fs::remove(wav, ec);
  if (ok) {
    fs::rename(part, job.out, ec);
    if (ec) {
      Report(Where(job) + ": cannot store " + job.out.string() + ": " + ec.message());
      ok = false;
    }
  }
  if (!ok) fs::remove(part, ec);
  return ok;
}

// A clip is current when it is at least as new as its dialogue or customers file and as this program.
bool IsCurrent(const Job& job, fs::file_time_type toolTime) {
  std::error_code ec;
  auto outTime = fs::last_write_time(job.out, ec);
  if (ec) return false;
  auto srcTime = fs::last_write_time(job.source, ec);
  if (ec) return false;
  return outTime >= srcTime && outTime >= toolTime;
}

// Removes clips of lines that no longer exist, so a shortened dialogue leaves no stray voices.
void RemoveStale(const fs::path& voiceDir, const std::string& dialogue, size_t lineCount) {
  for (size_t i = lineCount;; ++i) {
    std::error_code ec;
    if (!fs::remove(voiceDir / (dialogue + "_" + std::to_string(i) + ".ogg"), ec)) break;
  }
}

// Lists the dialogue files of a folder, sorted. Returns false (after reporting) when it cannot.
bool ListDialogues(const fs::path& dir, std::vector<fs::path>& files) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    Report(dir.string() + ": not a folder of dialogues");
    return false;
  }
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  if (ec) {
    Report(dir.string() + ": cannot list: " + ec.message());
    return false;
  }
  std::sort(files.begin(), files.end());
  return true;
}

bool MakeFolder(const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) Report(dir.string() + ": cannot create: " + ec.message());
  return !ec;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) return 2;
  if (!LoadSpoken(options.spoken, gSpoken)) return 1;
  if (options.prepare) {
    for (std::string line; std::getline(std::cin, line);) std::cout << PrepareLine(line, gSpoken) << '\n';
    return 0;
  }

  std::vector<fs::path> files;
  std::map<std::string, Voice> voices;
  if (!options.dialogues.empty() && (!ReadCast(options.cast, voices) || !ListDialogues(options.dialogues, files)))
    return 1;
  fs::path voiceDir = options.out / "voice";
  fs::path shopDir = options.out / "shop";
  if (!options.dialogues.empty() && !MakeFolder(voiceDir)) return 1;

  std::error_code ec;
  fs::file_time_type toolTime = fs::file_time_type::min();
  if (auto self = fs::read_symlink("/proc/self/exe", ec); !ec) {
    auto t = fs::last_write_time(self, ec);
    if (!ec) toolTime = t;
  }
  // A changed table of spoken forms speaks everything again, as a changed program does.
  if (auto t = fs::last_write_time(options.spoken, ec); !ec) toolTime = std::max(toolTime, t);
  // So does a changed cast, whose voices every dialogue may use.
  if (!options.dialogues.empty())
    if (auto t = fs::last_write_time(options.cast, ec); !ec) toolTime = std::max(toolTime, t);

  bool ok = true;
  std::vector<Job> all;
  for (const auto& file : files) {
    size_t lineCount = 0;
    if (!ReadDialogue(file, voiceDir, voices, all, lineCount)) {
      ok = false;
      continue;
    }
    RemoveStale(voiceDir, file.stem().string(), lineCount);
  }
  size_t customerLines = 0;
  if (!options.customers.empty()) {
    std::vector<Job> shop;
    if (!ReadCustomers(options.customers, shopDir, shop)) {
      ok = false;
    } else if (!MakeFolder(shopDir)) {
      ok = false;
    } else {
      RemoveStaleCustomerClips(shopDir, shop);
      customerLines = shop.size();
      all.insert(all.end(), std::make_move_iterator(shop.begin()), std::make_move_iterator(shop.end()));
    }
  }
  std::vector<const Job*> todo;
  for (const auto& job : all)
    if (!IsCurrent(job, toolTime)) todo.push_back(&job);

  std::atomic<size_t> next{0};
  std::atomic<size_t> failed{0};
  {
    std::vector<std::jthread> workers;
    unsigned count = std::min<unsigned>(options.jobs, static_cast<unsigned>(std::max<size_t>(todo.size(), 1)));
    for (unsigned w = 0; w < count; ++w)
      workers.emplace_back([&] {
        for (size_t i = next++; i < todo.size(); i = next++)
          if (!Generate(*todo[i])) ++failed;
      });
  }
  if (failed > 0) ok = false;

  std::printf("voicegen: %zu dialogues, %zu lines, %zu customer lines, %zu spoken, %zu up to date%s\n", files.size(),
              all.size() - customerLines, customerLines, todo.size() - failed.load(), all.size() - todo.size(),
              failed > 0 ? (", " + std::to_string(failed.load()) + " failed").c_str() : "");
  return ok ? 0 : 1;
}
