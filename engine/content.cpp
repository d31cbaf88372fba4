#include "engine/content.h"

#include <zip.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string_view>
#include <cstdio>

namespace engine {

namespace {

// FNV-1a: xor first, then multiply. Passing the previous result as h chains several values into
// one hash. The loop variable is unsigned so that bytes above 127 do not sign-extend into the
// upper bits.
uint64_t Fnv(uint64_t h, std::string_view bytes) {
  for (unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ull;
  return h;
}
// Hashes the value's bytes in memory, so the width of T affects the result; callers cast to a
// fixed-width type first.
template <class T>
uint64_t FnvValue(uint64_t h, T v) {
  return Fnv(h, std::string_view(reinterpret_cast<const char*>(&v), sizeof v));
}
constexpr uint64_t kFnvStart = 0xcbf29ce484222325ull;

std::string TooLarge(uint64_t size) {
  return std::to_string(size) + " bytes, larger than the " + std::to_string(kMostFileBytes >> 20) +
         " MB a content file may be";
}

std::string Hex(uint64_t a, uint64_t b) {
  // Two 16-digit numbers and the terminator need 33 characters.
  char text[40];
  std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(a),
                static_cast<unsigned long long>(b));
  return text;
}

class FolderContent final : public Content {
 public:
  explicit FolderContent(std::filesystem::path dir) : Content(std::move(dir)) {}

  bool Exists(const std::string& path) const override {
    std::error_code ec;
    return std::filesystem::is_regular_file(File(path), ec);
  }
  using Content::Read;
  bool Read(const std::string& path, std::string& out, std::string* why) const override {
    const auto file = File(path);
    auto fail = [&](const std::string& what) {
      if (why) *why = what;
      return false;
    };
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return fail("missing");
    const uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) return fail("cannot be read: " + ec.message());
    if (size > kMostFileBytes) return fail(TooLarge(size));
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("cannot be opened");
    // A file that grew since its size was taken is refused rather than read past the limit.
    out.assign(static_cast<size_t>(size), '\0');
    in.read(out.data(), static_cast<std::streamsize>(size));
    if (static_cast<uintmax_t>(in.gcount()) != size) return fail("cannot be read");
    if (in.peek() != std::ifstream::traits_type::eof()) return fail("changed while it was read");
    return true;
  }
  std::string Where(const std::string& path) const override { return File(path).string(); }
  bool IsArchive() const override { return false; }
  std::string Stamp() const override {
    // A folder unpacked from a package as a whole (the browser's, whose files all bear the time
    // of the page's load) names the package in kPackageFile, and that is its identity: the
    // package's name is made of every file it holds, and the files that come later (the
    // voices, unpacked beside the rest while the game runs) must not make another stamp.
    std::error_code ec;
    if (std::filesystem::is_regular_file(location() / kPackageFile, ec)) {
      std::ifstream in(location() / kPackageFile, std::ios::binary);
      std::string package;
      std::getline(in, package);
      if (!package.empty()) return "package:" + package;
    }
    // Summed file by file, so the order the folder lists them in does not matter.
    uint64_t sum = 0, files = 0;
    for (auto it = std::filesystem::recursive_directory_iterator(location(), ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      uint64_t h = Fnv(kFnvStart, it->path().lexically_relative(location()).generic_string());
      h = FnvValue(h, static_cast<uint64_t>(it->file_size(ec)));
      h = FnvValue(h, static_cast<int64_t>(it->last_write_time(ec).time_since_epoch().count()));
      sum += h;
      ++files;
    }
    return "folder:" + Hex(sum, files);
  }

 private:
  std::filesystem::path File(const std::string& path) const { return (location() / path).lexically_normal(); }
};

// Entries are looked up by name in libzip's own index. One archive handle is shared by every
// read; libzip handles are not safe across threads, so reads take turns.
class ZipContent final : public Content {
 public:
  // Takes ownership of the archive handle, which the destructor releases.
  ZipContent(std::filesystem::path file, zip_t* archive, std::string prefix)
      : Content(std::move(file)), archive_(archive), prefix_(std::move(prefix)) {}
  // Discarding closes the handle without writing anything back.
  ~ZipContent() override { zip_discard(archive_); }

  bool Exists(const std::string& path) const override {
    std::lock_guard lock(mutex_);
    return zip_name_locate(archive_, (prefix_ + path).c_str(), 0) >= 0;
  }
  using Content::Read;
  bool Read(const std::string& path, std::string& out, std::string* why) const override {
    std::lock_guard lock(mutex_);
    auto fail = [&](const std::string& what) {
      if (why) *why = what;
      return false;
    };
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(archive_, (prefix_ + path).c_str(), 0, &st) != 0) return fail("missing");
    if (!(st.valid & ZIP_STAT_SIZE)) return fail("the archive does not give its size");
    // The size is the archive's own claim, read from its directory: checked before anything
    // is allocated, and the read below stops at it whatever the entry really holds.
    if (st.size > kMostFileBytes) return fail(TooLarge(st.size));
    if ((st.valid & ZIP_STAT_COMP_METHOD) && !zip_compression_method_supported(st.comp_method, 0))
      return fail("stored with compression method " + std::to_string(st.comp_method) +
                  ", which this build cannot unpack");
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
      return fail("encrypted");
    zip_file_t* f = zip_fopen_index(archive_, st.index, 0);
    if (!f) return fail(std::string("cannot be opened: ") + zip_strerror(archive_));
    out.assign(static_cast<size_t>(st.size), '\0');
    zip_int64_t got = out.empty() ? 0 : zip_fread(f, out.data(), st.size);
    std::string error = got < 0 ? zip_file_strerror(f) : "";
    zip_fclose(f);
    if (got < 0) return fail("cannot be unpacked: " + error);
    if (got != static_cast<zip_int64_t>(st.size)) return fail("ends before the size the archive gives");
    return true;
  }
  std::string Where(const std::string& path) const override { return location().string() + ":" + prefix_ + path; }
  bool IsArchive() const override { return true; }
  std::string Stamp() const override {
    std::lock_guard lock(mutex_);
    uint64_t h = Fnv(kFnvStart, prefix_);
    const zip_int64_t n = zip_get_num_entries(archive_, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
      zip_stat_t st;
      zip_stat_init(&st);
      if (zip_stat_index(archive_, static_cast<zip_uint64_t>(i), 0, &st) != 0) continue;
      h = Fnv(h, st.name ? st.name : "");
      h = FnvValue(h, static_cast<uint64_t>(st.size));
      h = FnvValue(h, static_cast<uint32_t>(st.crc));
    }
    return "archive:" + Hex(h, static_cast<uint64_t>(n));
  }

 private:
  zip_t* archive_;
  std::string prefix_;
  // Mutable because the const methods have to lock it.
  mutable std::mutex mutex_;
};

bool LooksLikeZip(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  char magic[4] = {};
  // A file shorter than four bytes fails the read and is refused. So is a zip with no entries,
  // which begins with a different signature.
  return in.read(magic, 4) && magic[0] == 'P' && magic[1] == 'K' && magic[2] == 3 && magic[3] == 4;
}

// Entries of an archive's central directory stored with a compression method this build cannot
// unpack ("scenes/Menu.json (method 99)"), read straight from the file: libzip refuses such an
// archive whole without saying which entry is at fault.
std::string UnpackableEntries(const std::filesystem::path& file) {
  // Read whole, so only an archive of a sensible size.
  std::error_code ec;
  if (std::filesystem::file_size(file, ec) > 4 * kMostFileBytes || ec) return "";
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  auto u16 = [&](size_t at) { return at + 2 <= bytes.size() ? static_cast<uint32_t>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8) : 0u; };
  auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
  const size_t end = bytes.rfind(std::string("PK\x05\x06", 4));
  if (end == std::string::npos) return "";
  std::string found;
  size_t at = u32(end + 16);
  for (uint32_t i = 0, n = u16(end + 10); i < n && at + 46 <= bytes.size() && u32(at) == 0x02014b50u; ++i) {
    const uint32_t method = u16(at + 10), nameLength = u16(at + 28);
    if (!zip_compression_method_supported(static_cast<zip_int32_t>(method), 0))
      found += (found.empty() ? "" : ", ") + bytes.substr(at + 46, nameLength) + " (method " + std::to_string(method) + ")";
    at += 46 + nameLength + u16(at + 30) + u16(at + 32);
  }
  return found;
}

// The folder inside the archive that holds the content: the shortest one with a scene list.
std::string ContentPrefix(zip_t* archive) {
  constexpr std::string_view kMarker = "scenes/build.json";
  std::string best;
  bool found = false;
  zip_int64_t n = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
    if (!name) continue;
    std::string_view s(name);
    if (s.size() < kMarker.size() || s.substr(s.size() - kMarker.size()) != kMarker) continue;
    std::string prefix(s.substr(0, s.size() - kMarker.size()));
    // The marker must start at a folder boundary: "assets/scenes/build.json" gives "assets/", but
    // "myscenes/build.json" would give "my" and is skipped.
    if (!prefix.empty() && prefix.back() != '/') continue;
    if (!found || prefix.size() < best.size()) best = prefix;
    // Tracked separately because an empty prefix is a valid find, meaning content at the root.
    // With no match the result is empty too.
    found = true;
  }
  return best;
}

}  // namespace

std::shared_ptr<const Content> Content::Open(const std::filesystem::path& location, std::string* error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(location, ec)) return std::make_shared<FolderContent>(location);
  if (!LooksLikeZip(location)) {
    if (error) *error = location.string() + ": neither a folder nor a zip archive";
    return nullptr;
  }
  int code = 0;
  zip_t* archive = zip_open(location.string().c_str(), ZIP_RDONLY, &code);
  if (!archive) {
    if (error) {
      zip_error_t e;
      zip_error_init_with_code(&e, code);
      *error = location.string() + ": cannot be read as a zip archive: " + zip_error_strerror(&e);
      zip_error_fini(&e);
      if (std::string entries = UnpackableEntries(location); !entries.empty())
        *error += "; entries stored with a compression method this build cannot unpack: " + entries;
    }
    return nullptr;
  }
  return std::make_shared<ZipContent>(location, archive, ContentPrefix(archive));
}

std::shared_ptr<const Content> Content::OpenArchive(std::filesystem::path name, void* zipSource, std::string* error) {
  auto* source = static_cast<zip_source_t*>(zipSource);
  zip_error_t e;
  zip_error_init(&e);
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &e);
  if (!archive) {
    // The message is built before the error is finalised, since its text belongs to e.
    if (error) *error = name.string() + ": cannot be read as a zip archive: " + zip_error_strerror(&e);
    zip_error_fini(&e);
    // A failed open leaves the source with the caller, so it is freed here; after success the
    // archive owns it.
    zip_source_free(source);
    return nullptr;
  }
  zip_error_fini(&e);
  return std::make_shared<ZipContent>(std::move(name), archive, ContentPrefix(archive));
}

}  // namespace engine
