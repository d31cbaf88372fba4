// Content files that come after the start (the browser's voices and music): the start's check
// leaves them, a sound asked for before its file is there is silent without a word in the log,
// and the next time it is asked for after the file came, it plays. Content without the list of
// late files is checked and played as it always was.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/registry.h"
#include "engine/scene_loader.h"
#include "engine/world.h"

namespace {

namespace fs = std::filesystem;

// A short mono WAV file: 16-bit samples at 48 kHz.
std::string Wav(int frames) {
  std::string d;
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) d += static_cast<char>((v >> (8 * i)) & 0xff); };
  auto u16 = [&](uint16_t v) { for (int i = 0; i < 2; ++i) d += static_cast<char>((v >> (8 * i)) & 0xff); };
  d += "RIFF";
  u32(36 + static_cast<uint32_t>(frames) * 2);
  d += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(48000);
  u32(96000);
  u16(2);
  u16(16);
  d += "data";
  u32(static_cast<uint32_t>(frames) * 2);
  for (int i = 0; i < frames; ++i) u16(static_cast<uint16_t>((i % 100) * 300));
  return d;
}

void Write(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// One scene, "Talk": a speaker whose sound plays on awake, as the menu's music does.
fs::path ContentWith(const std::string& name, bool listed, const std::string* sound) {
  const fs::path dir = fs::path(::testing::TempDir()) / ("late-files-" + name);
  fs::remove_all(dir);
  Write(dir / "scenes/build.json", R"({"scenes": ["Talk"]})");
  Write(dir / "scenes/Talk.json", R"({"objects": [{"name": "Speaker", "components": [
    {"type": "AudioSource", "clip": "voice/hello", "playOnAwake": true}]}]})");
  if (listed) Write(dir / engine::World::kLateFilesList, "# voices\nsounds/voice/hello.ogg\r\n\n");
  if (sound) Write(dir / "sounds/voice/hello.ogg", *sound);
  return dir;
}

struct LateWorld {
  explicit LateWorld(const fs::path& content) {
    engine::RegisterEngineComponents(registry);
    world = std::make_unique<engine::World>(registry, content);
    world->store.OpenInMemory();
  }
  engine::ComponentRegistry registry;
  std::unique_ptr<engine::World> world;
};

TEST(LateFiles, TheStartCheckLeavesListedSoundsToTheBuildAndChecksTheRestAsBefore) {
  const std::string good = Wav(4800), broken = "RIFF and then nothing a sound reader knows";
  struct Case {
    const char* name;
    bool listed;
    const std::string* sound;  // null: no file
    const char* problem;       // what the check says, or null for nothing
  } cases[] = {
      {"missing", false, nullptr, "missing sounds asset \"voice/hello\""},
      {"broken", false, &broken, "sound \"voice/hello\" cannot be decoded"},
      {"good", false, &good, nullptr},
      {"missing-listed", true, nullptr, nullptr},
      {"broken-listed", true, &broken, nullptr},
      {"good-listed", true, &good, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LateWorld w(ContentWith(std::string("check-") + c.name, c.listed, c.sound));
    auto problems = w.world->CheckContent();
    if (!c.problem) {
      EXPECT_TRUE(problems.empty()) << problems.front().Text();
    } else {
      ASSERT_EQ(problems.size(), 1u);
      EXPECT_NE(problems.front().Text().find(c.problem), std::string::npos) << problems.front().Text();
      EXPECT_NE(problems.front().Text().find("Talk.json"), std::string::npos) << "names the scene's file";
    }
  }
}

TEST(LateFiles, ASoundAskedForBeforeItsFileCameIsSilentAndPlaysTheNextTimeAfter) {
  const fs::path content = ContentWith("arrives", true, nullptr);
  LateWorld w(content);
  engine::LogCapture log;
  auto errors = w.world->LoadSceneNow("Talk");
  EXPECT_TRUE(errors.empty()) << errors.front().Text();
  ASSERT_NE(w.world->Find("Speaker"), nullptr);
  auto* speaker = w.world->Find("Speaker")->GetComponent<engine::AudioSource>();
  ASSERT_NE(speaker, nullptr);
  EXPECT_FALSE(speaker->isPlaying()) << "nothing to play yet";
  for (int i = 0; i < 3; ++i) speaker->Play();
  EXPECT_FALSE(speaker->isPlaying());
  std::string problem = "untouched";
  EXPECT_EQ(engine::LoadSoundAsset(*w.world, "voice/hello", problem), nullptr);
  EXPECT_EQ(problem, "") << "on its way is no problem";
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;

  Write(content / "sounds/voice/hello.ogg", Wav(4800));
  speaker->Play();
  EXPECT_TRUE(speaker->isPlaying()) << "asked for again after the file came";
  ASSERT_NE(speaker->clip.get(), nullptr);
  EXPECT_EQ(speaker->clip.get()->frames(), 4800);
  EXPECT_NE(engine::LoadSoundAsset(*w.world, "voice/hello", problem), nullptr);
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

TEST(LateFiles, AMissingSoundThatIsNotListedStillStopsItsSceneFromLoading) {
  const fs::path content = ContentWith("unlisted", false, nullptr);
  LateWorld w(content);
  auto errors = w.world->LoadSceneNow("Talk");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors.front().Text().find("missing sounds asset \"voice/hello\""), std::string::npos);
  EXPECT_EQ(w.world->Find("Speaker"), nullptr) << "the scene is refused, as it always was";
}

}  // namespace
