// voicegen: speaks every line of the story's dialogues with espeak-ng's Persian voice and stores
// each line as an OGG Vorbis clip, voice/<dialogue>_<line>.ogg, the name the story loader expects.
//
//   voicegen --dialogues DIR --out DIR [--jobs N]
//
// A clip is regenerated only when it is missing or older than its dialogue file (or than this
// program, whose voice table may have changed), so a build with nothing changed costs a directory
// scan. Lines are spoken by up to N espeak-ng processes at once.

#include <sndfile.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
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

struct Job {
  fs::path dialogueFile;
  std::string dialogue;
  size_t line = 0;
  const Voice* voice = nullptr;
  std::string text;
  fs::path out;
};

struct Options {
  fs::path dialogues;
  fs::path out;
  unsigned jobs = 0;
};

std::mutex gLogMutex;

void Report(const std::string& message) {
  std::lock_guard lock(gLogMutex);
  std::fprintf(stderr, "voicegen: %s\n", message.c_str());
}

std::string Where(const Job& job) { return job.dialogueFile.string() + ": line " + std::to_string(job.line); }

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
  if (options.dialogues.empty() || options.out.empty()) {
    std::fprintf(stderr, "usage: voicegen --dialogues DIR --out DIR [--jobs N]\n");
    return false;
  }
  if (options.jobs == 0) options.jobs = std::max(1u, std::thread::hardware_concurrency());
  return true;
}

// Reads one dialogue file into jobs. Returns false (after reporting) when the file is unusable.
bool ReadDialogue(const fs::path& file, const fs::path& voiceDir, std::vector<Job>& jobs, size_t& lineCount) {
  std::ifstream in(file);
  if (!in) {
    Report(file.string() + ": cannot be read");
    return false;
  }
  auto doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded()) {
    Report(file.string() + ": not valid JSON");
    return false;
  }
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
    job.dialogueFile = file;
    job.dialogue = name;
    job.line = i;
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
    job.voice = FindVoice(speaker);
    if (!job.voice) {
      Report(Where(job) + ": no voice for speaker \"" + speaker + "\"");
      ok = false;
      continue;
    }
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

// Runs espeak-ng without a shell: the text is one argument of its own.
bool Speak(const Job& job, const fs::path& wav) {
  std::string voice = std::string("fa+") + job.voice->variant;
  std::string pitch = std::to_string(job.voice->pitch);
  std::string speed = std::to_string(job.voice->speed);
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

// A clip is current when it is at least as new as its dialogue and as this program.
bool IsCurrent(const Job& job, fs::file_time_type toolTime) {
  std::error_code ec;
  auto outTime = fs::last_write_time(job.out, ec);
  if (ec) return false;
  auto srcTime = fs::last_write_time(job.dialogueFile, ec);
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

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) return 2;

  std::error_code ec;
  if (!fs::is_directory(options.dialogues, ec)) {
    Report(options.dialogues.string() + ": not a folder of dialogues");
    return 1;
  }
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(options.dialogues, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  if (ec) {
    Report(options.dialogues.string() + ": cannot list: " + ec.message());
    return 1;
  }
  std::sort(files.begin(), files.end());

  fs::path voiceDir = options.out / "voice";
  fs::create_directories(voiceDir, ec);
  if (ec) {
    Report(voiceDir.string() + ": cannot create: " + ec.message());
    return 1;
  }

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

  std::printf("voicegen: %zu dialogues, %zu lines, %zu spoken, %zu up to date%s\n", files.size(), all.size(),
              todo.size() - failed.load(), all.size() - todo.size(),
              failed > 0 ? (", " + std::to_string(failed.load()) + " failed").c_str() : "");
  return ok ? 0 : 1;
}
