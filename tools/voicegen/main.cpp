// voicegen: speaks every line of the story's dialogues with espeak-ng's Persian voice and stores
// each line as an OGG Vorbis clip, voice/<dialogue>_<line>.ogg, the name the story loader expects.
// With --customers it also speaks the grocery shop's customers: every line of every mood of every
// customer becomes shop/<id>_<mood>_<n>.ogg (mood hi, angry or thanks; n from 1), in the voice the
// customer's entry gives.
//
//   voicegen [--dialogues DIR] [--customers FILE] --out DIR [--jobs N]
//
// A clip is regenerated only when it is missing or older than its dialogue or customers file (or
// than this program, whose voice table may have changed), so a build with nothing changed costs a
// directory scan. Lines are spoken by up to N espeak-ng processes at once. A customers file with
// any mistake in it is reported (file and JSON place) and none of its clips are written.

#include <sndfile.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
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

// How each speaker sounds. espeak-ng pitch is 0..99 (50 is its normal), speed is words a minute.
struct Voice {
  const char* speaker;
  const char* variant;  // appended to the Persian voice as "fa+<variant>"
  int pitch;
  int speed;
};

constexpr Voice kVoices[] = {
    {"Kavel", "m3", 48, 165},                // the young man: middle of everything
    {"Ghasem", "m3", 85, 195},               // the little brother: high and quick
    {"Atefe", "f2", 68, 160},                // higher, a woman's voice
    {"Esmal", "m2", 40, 175},                // the neighbourhood tough: low-ish and fast talking
    {"Esmal_Kotak", "m2", 36, 140},          // the same man after a beating: lower, slower
    {"Javad", "m7", 44, 170},                // the friend from far away
    {"Khosro", "m4", 55, 180},               // the cafe owner: bright and chatty
    {"Payam", "m5", 60, 170},                // the cousin
    {"ShagerdFarshForoosh", "m1", 66, 185},  // the carpet seller's boy
    {"Shagerd", "m6", 72, 175},              // Kavel's own apprentice, a teenager
    {"Police_1", "m2", 45, 150},             // the officer: even and measured
    {"Police_2", "m8", 22, 135},             // the prison chief: low
    {"Mirza", "m1", 30, 120},                // the old shopkeeper: low and slow
};

constexpr int kSilentRate = 22050;
constexpr double kSilentSeconds = 0.3;

const Voice* FindVoice(const std::string& speaker) {
  for (const auto& v : kVoices)
    if (speaker == v.speaker) return &v;
  return nullptr;
}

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
  if ((options.dialogues.empty() && options.customers.empty()) || options.out.empty()) {
    std::fprintf(stderr, "usage: voicegen [--dialogues DIR] [--customers FILE] --out DIR [--jobs N]\n");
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
bool ReadDialogue(const fs::path& file, const fs::path& voiceDir, std::vector<Job>& jobs, size_t& lineCount) {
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
    std::string speaker = "Kavel";
    if (auto it = entry.find("character"); it != entry.end()) {
      if (!it->is_string()) {
        Report(Where(job) + ": \"character\" must be a name");
        ok = false;
        continue;
      }
      speaker = it->get<std::string>();
    }
    const Voice* voice = FindVoice(speaker);
    if (!voice) {
      Report(Where(job) + ": no voice for speaker \"" + speaker + "\"");
      ok = false;
      continue;
    }
    job.variant = voice->variant;
    job.pitch = voice->pitch;
    job.speed = voice->speed;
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

// A mistake in the customers file at a JSON place.
struct Mistake {
  std::string place;
  std::string problem;
};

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
  int pitch = 0, speed = 0;
  if (!number("pitch", 0, 99, pitch) || !number("speed", 80, 450, speed)) return false;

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
      job.variant = variant->get<std::string>();
      job.pitch = pitch;
      job.speed = speed;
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
  std::vector<std::string> args = {"espeak-ng", "-v", voice, "-p", pitch, "-s", speed, "-w", wavPath, "--", job.text};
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

// Reads the WAV espeak-ng wrote and mixes it down to mono (it is mono already, but stay safe).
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

bool Generate(const Job& job) {
  fs::path dir = job.out.parent_path();
  std::string base = job.out.stem().string();
  fs::path wav = dir / ("." + base + ".wav");
  fs::path part = dir / ("." + base + ".ogg.part");
  std::vector<float> samples;
  int rate = kSilentRate;
  bool ok = true;
  if (IsBlank(job.text)) {
    samples.assign(static_cast<size_t>(kSilentRate * kSilentSeconds), 0.0f);
  } else {
    ok = Speak(job, wav) && ReadWav(job, wav, samples, rate);
    if (ok && samples.empty()) {
      Report(Where(job) + ": espeak-ng produced no sound");
      ok = false;
    }
  }
  ok = ok && WriteOgg(job, part, samples, rate);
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

  std::vector<fs::path> files;
  if (!options.dialogues.empty() && !ListDialogues(options.dialogues, files)) return 1;
  fs::path voiceDir = options.out / "voice";
  fs::path shopDir = options.out / "shop";
  if (!options.dialogues.empty() && !MakeFolder(voiceDir)) return 1;

  std::error_code ec;
  fs::file_time_type toolTime = fs::file_time_type::min();
  if (auto self = fs::read_symlink("/proc/self/exe", ec); !ec) {
    auto t = fs::last_write_time(self, ec);
    if (!ec) toolTime = t;
  }

  bool ok = true;
  std::vector<Job> all;
  for (const auto& file : files) {
    size_t lineCount = 0;
    if (!ReadDialogue(file, voiceDir, all, lineCount)) {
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
