// soundgen: makes the game's sound effects and music from scratch and stores them as OGG Vorbis
// clips in the sounds folder.
//
//   soundgen --out DIR [--force]
//
// Every clip is synthesised with fixed seeds, so a build always produces the same sounds. A clip
// is remade only when its file is missing or older than this program (whose code is the clip's
// only source), so a build with nothing changed costs a few stat calls. Clips are made in
// parallel and written under a temporary name first, so an interrupted run never leaves a
// half-written clip that looks current.

#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "tools/soundgen/Clips.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "Usage: soundgen --out DIR [--force]\n"
    "\n"
    "Synthesises the game's sound effects and music into DIR (created if missing) as OGG Vorbis.\n"
    "A clip whose file is newer than soundgen itself is kept as it is.\n"
    "\n"
    "Options:\n"
    "  --out DIR   the sounds folder to fill\n"
    "  --force     remake every clip\n"
    "  --help      print this help and exit\n"
    "\n"
    "Exit status: 0 on success, 1 when a clip could not be written, 2 on a usage error.\n";

// Writes a clip as OGG Vorbis; returns an error message, empty on success.
std::string writeOgg(const fs::path& path, const soundgen::Stereo& clip) {
  const bool stereo = !clip.right.empty();
  SF_INFO info{};
  info.samplerate = soundgen::kRate;
  info.channels = stereo ? 2 : 1;
  info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) return sf_strerror(nullptr);
  double quality = 0.6;
  sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);

  std::vector<float> frames;
  if (stereo) {
    frames.resize(clip.left.size() * 2);
    for (std::size_t i = 0; i < clip.left.size(); ++i) {
      frames[2 * i] = clip.left[i];
      frames[2 * i + 1] = clip.right[i];
    }
  } else {
    frames = clip.left;
  }
  const auto count = static_cast<sf_count_t>(clip.left.size());
  const sf_count_t written = sf_writef_float(file, frames.data(), count);
  std::string error = written == count ? std::string() : std::string(sf_strerror(file));
  if (sf_close(file) != 0 && error.empty()) error = "could not finish writing";
  return error;
}

std::optional<fs::file_time_type> ownTime() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  const fs::file_time_type t = fs::last_write_time(self, ec);
  if (ec) return std::nullopt;
  return t;
}

bool isCurrent(const fs::path& path, const std::optional<fs::file_time_type>& generator) {
  if (!generator) return false;
  std::error_code ec;
  const fs::file_time_type t = fs::last_write_time(path, ec);
  return !ec && t > *generator;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<fs::path> out;
  bool force = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--force") {
      force = true;
    } else if (arg == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else {
      std::fprintf(stderr, "soundgen: unknown or incomplete option '%s'\n\n%s", argv[i], kUsage);
      return 2;
    }
  }
  if (!out || out->empty()) {
    std::fprintf(stderr, "soundgen: --out DIR is required\n\n%s", kUsage);
    return 2;
  }

  std::error_code ec;
  fs::create_directories(*out, ec);
  if (ec || !fs::is_directory(*out)) {
    std::fprintf(stderr, "soundgen: %s: cannot create the folder: %s\n", out->c_str(),
                 ec ? ec.message().c_str() : "not a directory");
    return 1;
  }

  const auto generator = ownTime();
  std::vector<const soundgen::Clip*> todo;
  for (const soundgen::Clip& clip : soundgen::allClips())
    if (force || !isCurrent(*out / clip.file, generator)) todo.push_back(&clip);

  std::mutex lock;
  std::vector<std::string> errors;
  {
    std::vector<std::jthread> workers;
    for (const soundgen::Clip* clip : todo) {
      workers.emplace_back([&, clip] {
        const fs::path target = *out / clip->file;
        const fs::path temp = *out / ("." + clip->file + ".part");
        std::string error;
        try {
          error = writeOgg(temp, clip->make());
          if (error.empty()) {
            std::error_code renameError;
            fs::rename(temp, target, renameError);
            if (renameError) error = renameError.message();
          }
        } catch (const std::exception& e) {
          error = e.what();
        }
        if (!error.empty()) {
          std::error_code ignored;
          fs::remove(temp, ignored);
          const std::scoped_lock guard(lock);
          errors.push_back(target.string() + ": " + error);
        }
      });
    }
  }
  std::sort(errors.begin(), errors.end());
  for (const std::string& e : errors) std::fprintf(stderr, "soundgen: %s\n", e.c_str());
  if (!errors.empty()) return 1;
  std::printf("soundgen: %zu clips made, %zu up to date in %s\n", todo.size(),
              soundgen::allClips().size() - todo.size(), out->c_str());
  return 0;
}
