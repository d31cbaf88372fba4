#pragma once
// The one way the game reads its content (scenes, story, skeletons, images, fonts, sounds,
// music): a folder on disk, or a zip archive laid out the same way (how a phone's application
// package holds it). Paths inside are relative and use '/': "scenes/Town.json".

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// The largest content file read whole (the game's own largest is under 1 MB).
inline constexpr uint64_t kMostFileBytes = 64ull << 20;

class Content {
 public:
  virtual ~Content() = default;

  // A folder, or a zip archive (told apart by its first bytes, not its name). An archive may
  // hold the content at its root or inside one top folder ("assets/scenes/build.json"). A path
  // that does not exist opens as an empty folder whose reads fail, so the error names it; an
  // archive that cannot be read returns null and sets `error`.
  static std::shared_ptr<const Content> Open(const std::filesystem::path& location, std::string* error = nullptr);
  // An archive read through a libzip source (a `zip_source_t*`, taken over): how a front end
  // reads one from its own file streams, e.g. inside a phone's application package. `name` is
  // how messages call it.
  static std::shared_ptr<const Content> OpenArchive(std::filesystem::path name, void* zipSource,
                                                    std::string* error = nullptr);

  virtual bool Exists(const std::string& path) const = 0;
  // The whole file; false when it is missing or cannot be read, and then `why` (when given) says
  // what is wrong ("missing", "70000000 bytes, larger than ..."; Where() names the file). A file larger than
  // kMostFileBytes is refused before anything is allocated for it, as is an archive entry that
  // is stored in a way this build cannot unpack.
  virtual bool Read(const std::string& path, std::string& out, std::string* why) const = 0;
  bool Read(const std::string& path, std::string& out) const { return Read(path, out, nullptr); }
  // How messages name a file: "assets/scenes/Town.json", or "kavel.zip:scenes/Town.json".
  virtual std::string Where(const std::string& path) const = 0;
  virtual bool IsArchive() const = 0;
  // A fingerprint of every file's name, size and age (a folder) or name, size and checksum (an
  // archive), found without reading the files: equal stamps mean the same content.
  virtual std::string Stamp() const = 0;
  // The file at a content folder's root that names the package the folder was unpacked from
  // (one line made of every file the package holds, written by the build that packs it): the
  // folder's stamp is then that line, not its files' names, sizes and times.
  static constexpr const char* kPackageFile = "content-package.txt";
  const std::filesystem::path& location() const { return location_; }

 protected:
  explicit Content(std::filesystem::path location) : location_(std::move(location)) {}

 private:
  std::filesystem::path location_;
};

}  // namespace engine
