// The content layer reads a folder and a zip archive alike: the same paths, the same bytes, and
// messages that name where a file was looked for.
#include <gtest/gtest.h>
#include <zip.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/content.h"
#include "engine/world.h"

namespace {

namespace fs = std::filesystem;

// Writes one small set of files to disk as a folder or as a zip, opens it through Content and
// compares what comes back with this table. The table is both the source for the two writers and
// the expected result, so a file added here is covered in every layout. Other tests feed Content
// files that are not usable archives, load a World from a zip, and compare stamps before and after
// edits. Each test works in its own scratch folder.
const std::map<std::string, std::string> kFiles = {
    {"scenes/build.json", R"({"scenes": ["Empty"]})"},
    {"scenes/Empty.json", R"({"objects": []})"},
    {"images/dot.png", std::string("\x89PNG\r\n\x1a\n\0\0", 10)},  // bytes kept as they are, NULs included
    {"story/dialogues/Hello.json", "{}"},
};

// Empties the folder as well as creating it, so files left by an earlier run cannot affect a test.
// The name must be unique among the tests, since a second call with the same one deletes what the
// first wrote.
fs::path Scratch(const std::string& name) {
  auto dir = fs::path(::testing::TempDir()) / ("content-" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

void WriteFolder(const fs::path& dir) {
  for (const auto& [path, bytes] : kFiles) {
    fs::create_directories((dir / path).parent_path());
    // Binary mode keeps the "\r\n" inside the PNG bytes from being translated on platforms that do
    // so for text files.
    std::ofstream(dir / path, std::ios::binary) << bytes;
  }
}

// An archive of kFiles, each under `prefix` ("" or "assets/").
void WriteZip(const fs::path& file, const std::string& prefix) {
  int code = 0;
  zip_t* z = zip_open(file.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  ASSERT_NE(z, nullptr);
  for (const auto& [path, bytes] : kFiles) {
    // The final 0 leaves ownership with the caller: libzip does not copy or free the buffer and
    // reads it as late as zip_close. The bytes must live until then, which the static table
    // ensures.
    zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
    ASSERT_GE(zip_file_add(z, (prefix + path).c_str(), src, ZIP_FL_OVERWRITE), 0);
  }
  // The archive reaches the disk only here, so a failure to write shows up in this result and not
  // in the adds above.
  ASSERT_EQ(zip_close(z), 0);
}

struct Layout {
  const char* name;
  bool archive;
  std::string prefix;  // folder inside the archive
};

class ContentLayouts : public ::testing::TestWithParam<Layout> {};

TEST_P(ContentLayouts, ReadTheSameBytesByTheSamePaths) {
  const Layout& l = GetParam();
  auto dir = Scratch(l.name);
  fs::path location = dir / "assets";
  if (l.archive) {
    location = dir / "assets.zip";
    WriteZip(location, l.prefix);
  } else {
    WriteFolder(location);
  }
  std::string error;
  // The prefix is not passed in, so Content has to find out by itself that an archive keeps its
  // files under "assets/".
  auto content = engine::Content::Open(location, &error);
  ASSERT_NE(content, nullptr) << error;
  EXPECT_EQ(content->IsArchive(), l.archive);
  for (const auto& [path, bytes] : kFiles) {
    std::string got;
    EXPECT_TRUE(content->Exists(path)) << path;
    ASSERT_TRUE(content->Read(path, got)) << path;
    EXPECT_EQ(got, bytes) << path;
  }
  std::string got;
  EXPECT_FALSE(content->Exists("scenes/Missing.json"));
  EXPECT_FALSE(content->Read("scenes/Missing.json", got));
  EXPECT_FALSE(content->Exists("scenes"));  // a folder is not a file
  // Messages name the archive and the entry, or the file on disk.
  std::string where = content->Where("scenes/Missing.json");
  // Where has to answer for a path that does not exist. With the "assets/" prefix the expected
  // text ends in "assets.zip:assets/scenes/Missing.json".
  EXPECT_EQ(where, l.archive ? location.string() + ":" + l.prefix + "scenes/Missing.json"
                             : (location / "scenes" / "Missing.json").string());
}

// The layout's name becomes part of the test's name, where GoogleTest takes only letters, digits
// and underscores. It names the scratch folder too, so it must differ between layouts.
INSTANTIATE_TEST_SUITE_P(, ContentLayouts,
                         ::testing::Values(Layout{"folder", false, ""}, Layout{"zip", true, ""},
                                           Layout{"zip_in_a_folder", true, "assets/"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Content, AFileThatIsNoArchiveIsRefusedByName) {
  auto dir = Scratch("not-a-zip");
  std::ofstream(dir / "assets.zip") << "plain text";
  std::string error;
  EXPECT_EQ(engine::Content::Open(dir / "assets.zip", &error), nullptr);
  EXPECT_EQ(error, (dir / "assets.zip").string() + ": neither a folder nor a zip archive");
}

TEST(Content, ABrokenArchiveIsRefusedByName) {
  auto dir = Scratch("broken-zip");
  // The text opens with the zip local header signature, unlike the plain text of the test above,
  // and the expected message differs accordingly. The explicit length sets how many bytes are
  // written.
  std::ofstream(dir / "assets.zip", std::ios::binary) << std::string("PK\x03\x04 and then nothing", 20);
  std::string error;
  EXPECT_EQ(engine::Content::Open(dir / "assets.zip", &error), nullptr);
  // Searching backwards from position 0 can match only at the start, so this is a prefix check.
  // The reason after the last colon is left open.
  EXPECT_EQ(error.rfind((dir / "assets.zip").string() + ": cannot be read as a zip archive: ", 0), 0u) << error;
}

TEST(Content, AWorldLoadsItsScenesFromAnArchive) {
  auto dir = Scratch("world");
  WriteZip(dir / "game.zip", "assets/");
  engine::ComponentRegistry registry;
  engine::World world(registry, dir / "game.zip");
  ASSERT_EQ(world.BuildList(), std::vector<std::string>{"Empty"});
  EXPECT_TRUE(world.LoadSceneNow("Empty").empty());
  EXPECT_TRUE(world.IsSceneLoaded("Empty"));
  auto errors = world.LoadSceneNow("Missing");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].Text(), (dir / "game.zip").string() + ":assets/scenes/Missing.json: /: the scene file cannot be read (missing)");
}

// What a start compares to skip checking content it checked before: any change to a file shows.
TEST(Content, AStampChangesWithAnyFileAndOnlyThen) {
  auto dir = Scratch("stamp");
  const fs::path folder = dir / "assets";
  WriteFolder(folder);
  auto stamp = [](const fs::path& at) { return engine::Content::Open(at)->Stamp(); };
  const std::string before = stamp(folder);
  EXPECT_EQ(stamp(folder), before) << "opened again";
  const fs::path hello = folder / "story/dialogues/Hello.json";
  std::ofstream(hello, std::ios::binary) << "[]";  // same size
  fs::last_write_time(hello, fs::last_write_time(hello) + std::chrono::seconds(2));
  const std::string edited = stamp(folder);
  EXPECT_NE(edited, before) << "a file edited in place";
  std::ofstream(folder / "story/dialogues/Extra.json") << "{}";
  EXPECT_NE(stamp(folder), edited) << "a file added";

  // A folder unpacked from a package (every file's time that of the unpacking, and later files
  // unpacked beside the rest while the game runs) is the package it names.
  std::ofstream(folder / engine::Content::kPackageFile) << "3f2a9c\n";
  const std::string packaged = stamp(folder);
  fs::last_write_time(hello, fs::last_write_time(hello) + std::chrono::seconds(5));
  EXPECT_EQ(stamp(folder), packaged) << "unpacked again, later";
  fs::create_directories(folder / "sounds");
  std::ofstream(folder / "sounds/voice.ogg") << "OggS";
  EXPECT_EQ(stamp(folder), packaged) << "a file that came later";
  std::ofstream(folder / engine::Content::kPackageFile) << "77b01e\n";
  EXPECT_NE(stamp(folder), packaged) << "another package";

  // An archive: entries' names, sizes and checksums.
  WriteZip(dir / "a.zip", "");
  WriteZip(dir / "b.zip", "");
  EXPECT_EQ(stamp(dir / "a.zip"), stamp(dir / "b.zip")) << "the same entries";
  int code = 0;
  zip_t* z = zip_open((dir / "b.zip").string().c_str(), 0, &code);
  ASSERT_NE(z, nullptr);
  static const char kSameSize[] = "[]";
  zip_source_t* src = zip_source_buffer(z, kSameSize, 2, 0);
  ASSERT_GE(zip_file_add(z, "story/dialogues/Hello.json", src, ZIP_FL_OVERWRITE), 0);
  ASSERT_EQ(zip_close(z), 0);
  EXPECT_NE(stamp(dir / "a.zip"), stamp(dir / "b.zip")) << "an entry of the same size with other bytes";
}

}  // namespace
