/*
 * Decides whether a start may go on with its content and remembers a clean result, so that the
 * next start can skip the full check. The current stamp is compared with the saved one first: a
 * match leads to the scene list check alone, anything else to the full check, and a clean full
 * check saves the new stamp. A check-only run neither reads nor writes the stamp and ends in an
 * exit code either way.
 */
#include "app/content_check.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/component_catalog.h"
#include "engine/world.h"

namespace {

std::string ProgramStamp(const engine::World& world) {
  // 64-bit FNV-1a over the catalog text; the multiplication is meant to wrap. Reading unsigned
  // chars keeps bytes above 127 from being sign-extended into the xor.
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : engine::ComponentCatalog(world.registry())) h = (h ^ c) * 0x100000001b3ull;
  std::string stamp = std::to_string(h);
  // The program file itself, where the system says which it is: a new build of the same
  // components may check differently.
  std::error_code ec;
  // Where this link cannot be read, the stamp is the catalog hash alone.
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const auto size = std::filesystem::file_size(exe, ec);
    const auto time = std::filesystem::last_write_time(exe, ec);
    if (!ec) stamp += " " + std::to_string(size) + " " + std::to_string(static_cast<long long>(time.time_since_epoch().count()));
  }
  return stamp;
}

// A missing file reads as an empty string, which no stamp equals since each holds line ends, so
// the full check runs.
std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Written beside and renamed over, so a start that stops halfway leaves no half stamp.
void WriteText(const std::filesystem::path& file, const std::string& text) {
  // Errors are dropped on purpose: a stamp that could not be saved only costs another full check.
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  const auto part = file.string() + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) return;
  }
  std::filesystem::rename(part, file, ec);
}

}  // namespace

std::string ContentCheckStamp(const engine::World& world) {
  return world.sharedContent()->Stamp() + "\n" + ProgramStamp(world) + "\n";
}

std::optional<int> CheckContentAtStart(engine::World& world, bool checkOnly, const std::filesystem::path& dataDir) {
  // Without a data folder the full check runs at every start and nothing is saved.
  const auto stampFile = dataDir.empty() ? std::filesystem::path() : dataDir / kContentCheckFile;
  std::string stamp;
  if (!checkOnly && !stampFile.empty()) {
    stamp = ContentCheckStamp(world);
    if (ReadText(stampFile) == stamp) {
      // The same content checked clean before: only the cheap part again.
      auto problems = world.CheckSceneList();
      for (const auto& p : problems) std::fprintf(stderr, "%s\n", p.Text().c_str());
      if (problems.empty()) return std::nullopt;
      std::fprintf(stderr, "kavel: %zu content problem(s); not starting\n", problems.size());
      return 2;
    }
  }
  auto problems = world.CheckContent();
  for (const auto& p : problems) std::fprintf(stderr, "%s\n", p.Text().c_str());
  if (checkOnly) {
    if (problems.empty()) std::printf("content ok: %zu scenes\n", world.BuildList().size());
    return problems.empty() ? 0 : 2;
  }
  if (!problems.empty()) {
    std::fprintf(stderr, "kavel: %zu content problem(s); not starting\n", problems.size());
    return 2;
  }
  if (!stampFile.empty()) WriteText(stampFile, stamp);
  return std::nullopt;
}
