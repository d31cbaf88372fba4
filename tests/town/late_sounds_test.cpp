// The town with its voices and music still on their way, as the browser starts it: the content
// lists them as late files and they are not there yet. The start's check passes, the opening
// shows its lines silently and without errors, and once the files come the next line speaks and
// the town's music plays. Without the list the same content is refused, as on the desktop.

#include "town_fixture.h"

#include <fstream>

#include "app/content_check.h"

namespace {

namespace fs = std::filesystem;

bool Voice(const fs::path& relative) { return relative.generic_string().rfind("sounds/voice/", 0) == 0; }
bool Music(const fs::path& relative) {
  const std::string s = relative.generic_string();
  return s.rfind("sounds/", 0) == 0 && s.find('/', 7) == std::string::npos && s.find("music") != std::string::npos;
}
// What the browser's first download leaves out.
bool Late(const fs::path& relative) { return Voice(relative) || Music(relative); }

}  // namespace

class LateSounds : public TownTest {
 protected:
  // The built content, linked file by file into a folder of its own without the files `late`
  // picks (the browser's first download leaves out the voices and the music), and with the list of
  // them when `listed`.
  void UseFirstDownload(bool listed, bool (*late)(const fs::path&) = Late) {
    const fs::path built = KAVEL_ASSETS_OUT;
    content_ = dataDir.string() + "-content";
    fs::remove_all(content_);
    std::ofstream list;
    if (listed) {
      fs::create_directories(content_);
      list.open(content_ / engine::World::kLateFilesList);
    }
    for (auto it = fs::recursive_directory_iterator(built); it != fs::recursive_directory_iterator(); ++it) {
      if (!it->is_regular_file()) continue;
      const fs::path relative = it->path().lexically_relative(built);
      if (late(relative)) {
        if (listed) list << relative.generic_string() << "\n";
        later_.push_back(relative);
        continue;
      }
      fs::create_directories((content_ / relative).parent_path());
      fs::create_symlink(it->path(), content_ / relative);
    }
    list.close();
    ASSERT_FALSE(later_.empty());
    world.reset();
    world = std::make_unique<engine::World>(registry, content_);
    world->store.Open(dataDir / "kavel.db");
    world->clock.SetStart({2026, 12, 22, 10, 0, 0});
  }
  // The rest of the download comes in.
  void Arrive() {
    for (const auto& relative : later_) {
      fs::create_directories((content_ / relative).parent_path());
      fs::create_symlink(fs::path(KAVEL_ASSETS_OUT) / relative, content_ / relative);
    }
  }
  ~LateSounds() override {
    world.reset();
    std::error_code ignored;
    fs::remove_all(content_, ignored);
  }

  fs::path content_;
  std::vector<fs::path> later_;
};

TEST_F(LateSounds, TheStartCheckPassesWithoutTheListedFilesAndRefusesWithoutTheList) {
  struct Case {
    const char* name;
    bool listed;
    bool (*late)(const fs::path&);
    bool starts;
  } cases[] = {
      {"voices and music on their way", true, Late, true},
      {"voices missing, no list", false, Voice, false},
      {"music missing, no list", false, Music, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UseFirstDownload(c.listed, c.late);
    // No data folder: the full check, every time.
    auto code = CheckContentAtStart(*world, false, {});
    if (c.starts)
      EXPECT_FALSE(code.has_value()) << "the game starts";
    else
      EXPECT_EQ(code, std::optional<int>(2)) << "the desktop's check finds them missing";
    later_.clear();
  }
}

TEST_F(LateSounds, TheOpeningSpeaksOnceItsVoicesCameAndTheTownMusicPlaysAfterIt) {
  UseFirstDownload(true);
  engine::LogCapture log;
  LoadTown();
  EXPECT_FALSE(Dialogue()->HomeMusic_Source->isPlaying()) << "no music yet";
  StepSeconds(Dialogue()->ringingClip.get()->length() + 0.2);
  ASSERT_TRUE(Dialogue()->isDialogueActive);
  const auto* opening = StoryDatabase::Get(*world).Dialogue(*world, "first_dialogue");
  ASSERT_TRUE(opening && opening->dialogueDetails.size() > 2);
  EXPECT_EQ(ShownLine(), opening->dialogueDetails[0].dialogueText);
  auto* voice = Dialogue()->dialogueAudioSource.get();
  EXPECT_FALSE(voice->isPlaying()) << "the first line's voice has not come";
  for (const auto& line : log.Lines())
    EXPECT_EQ(line.level, engine::LogLevel::Info) << "silent without a word: " << line.text;

  Arrive();
  Tap(engine::Vec2{960, 300});
  EXPECT_EQ(ShownLine(), opening->dialogueDetails[1].dialogueText);
  EXPECT_TRUE(voice->isPlaying()) << "the next line speaks";
  ASSERT_NE(voice->clip.get(), nullptr);
  EXPECT_EQ(voice->clip.get()->name(), "first_dialogue_1");
  TapThroughDialogue();
  EXPECT_TRUE(Dialogue()->MainMusic_Source->isPlaying()) << "the opening's end starts the town music";
  EXPECT_EQ(log.ErrorCount(), 0);
}
