// The story's cast (assets/story/characters.json): the speakers' names and portraits the dialogue
// box shows, and the content errors of a broken cast file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/skeleton/skeleton_data.h"
#include "story/Cast.h"
#include "story/DialogueHistory.h"
#include "tests/town/town_fixture.h"

namespace fs = std::filesystem;

// Every speaker of the story, read through the dialogue box: the plate shows his Persian name and
// the portrait his skeleton, as the game showed them when these were written in the code.
TEST_F(TownTest, EverySpeakerShowsHisNameAndPortraitInTheBox) {
  // The expected values are written out here and not read from the cast file, so a wrong edit of
  // that file fails the test. Esmal and Esmal_Kotak are two ids with the same name and portrait.
  const struct {
    Character who;
    const char* name;
    const char* portrait;
  } speakers[] = {
      {Character::Kavel, "کاول", "Kavel_SkeletonData"},
      {Character::Atefe, "عاطفه", "atefe_SkeletonData"},
      {Character::Esmal, "اسمال", "esmal_SkeletonData"},
      {Character::Esmal_Kotak, "اسمال", "esmal_SkeletonData"},
      {Character::Javad, "جواد", "Javad-palang-final_SkeletonData"},
      {Character::Khosro, "خسرو", "khosro_SkeletonData"},
      {Character::Payam, "پیام", "payam_SkeletonData"},
      {Character::ShagerdFarshForoosh, "شاگرد فرش‌فروش", "shagerdFarshForoshi_SkeletonData"},
      {Character::Shagerd, "ممد", "Shagerd-istade-final_SkeletonData"},
      {Character::Police_1, "مأمور", "police-final_SkeletonData"},
      {Character::Police_2, "رئیس بازداشتگاه", "reisZendan-final_SkeletonData"},
      {Character::Ghasem, "قاسم", "baradar-kocheke-final_SkeletonData"},
      {Character::Mirza, "میرزا", "mashRamezoon_SkeletonData"},
  };
  // A new Character stops the build until the table has as many rows as the enum has names. It
  // compares counts only; it would not notice one speaker listed twice.
  static_assert(std::size(speakers) == engine::EnumNames<Character>::names.size(), "one row for every speaker");
  SaveAt(1);
  LoadTown();
  Zemo_DialogueData d;
  d.name = "everyone";
  // The lines follow the table's order, so the line on show after n taps belongs to row n, counted
  // from 0.
  for (const auto& s : speakers) {
    DialogueDetails line;
    line.character = s.who;
    line.dialogueText = "…";
    d.dialogueDetails.push_back(line);
  }
  // The end callback does nothing, because the test reads the end from isDialogueActive. The box
  // gets a pointer to d, which lives until the test returns, past the last tap.
  Dialogue()->StartDialogue({&d}, [] {});
  auto* name = Dialogue()->speakerName.get();
  auto* portrait = Dialogue()->skeletonGraphic.get();
  ASSERT_TRUE(name && portrait);
  // Each round checks the line on show and then taps once to reach the next. With 13 speakers the
  // thirteenth tap has no line left to show and must close the dialogue, which the check after the
  // loop confirms.
  for (const auto& s : speakers) {
    SCOPED_TRACE(s.portrait);
    ASSERT_TRUE(Dialogue()->isDialogueActive);
    EXPECT_EQ(name->text, s.name);
    // A fatal check, since the next line reads the skeleton of this portrait.
    ASSERT_TRUE(portrait->IsValid());
    EXPECT_EQ(portrait->GetSkeleton().Data(), engine::LoadSkeletonData(world->content(), s.portrait, nullptr));
    Tap(engine::Vec2{960, 300});
  }
  EXPECT_FALSE(Dialogue()->isDialogueActive);
}

namespace {

// A content folder with a story of one dialogue, one line of Mirza's, and the cast file a case writes.
class CastFileTest : public testing::Test {
 protected:
  // Runs before each test and prepares everything but the cast file, which the tests write
  // themselves. The process id and the test's name keep the folders of parallel runs apart.
  void SetUp() override {
    root_ = fs::path(testing::TempDir()) /
            ("cast-" + std::to_string(getpid()) + "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    // No quest leads to dialogue d, which is why Problems() asks for it by name.
    Write("story/quests.json", R"({"quests": []})");
    Write("story/dialogues/d.json", R"({"dialogueDetails": [{"character": "Mirza", "dialogueText": "بله"}]})");
    // An empty object is enough here: the cast check accepts a portrait whose skeleton file
    // exists, and the case with the portrait "nobody" shows the error when it does not.
    Write("skeletons/atefe_SkeletonData.json", "{}");
    Write("skeletons/mashRamezoon_SkeletonData.json", "{}");
    // The line's voice, so that only the cast can be wrong.
    Write("sounds/voice/d_0.ogg", "");
  }
  void TearDown() override { fs::remove_all(root_); }

  void Write(const std::string& path, const std::string& text) {
    fs::create_directories((root_ / path).parent_path());
    std::ofstream(root_ / path, std::ios::binary) << text;
  }
  // The story's problems with this cast, each as "file: pointer: problem" (the file from the
  // content's own folder on).
  std::vector<std::string> Problems() {
    // A new world for each call, so the story is read again from the files as they are now.
    // Dialogue d is requested before the errors are collected, so that its speaker is checked
    // against the cast too. The errors are copied out as text before the world goes.
    engine::World world(registry_, root_);
    auto& db = StoryDatabase::Get(world);
    db.Dialogue(world, "d");
    std::vector<std::string> out;
    for (const auto& e : db.Errors()) {
      std::string text = e.Text();
      // Cuts out each occurrence of the root folder and the slash after it, hence size() + 1. For
      // example "<root>/story/characters.json: /0" becomes "story/characters.json: /0", which the
      // cases can spell out without knowing the temporary folder.
      for (size_t at; (at = text.find(root_.string() + "/")) != std::string::npos;)
        text.erase(at, root_.string().size() + 1);
      out.push_back(text);
    }
    return out;
  }

  // Left empty: these tests load no scene, so no components need registering.
  engine::ComponentRegistry registry_;
  fs::path root_;
};

// A valid entry without a "walker", which shows that the key may be left out; Mirza's entry below
// has one.
const std::string kAtefe = R"({"id": "Atefe", "name": "عاطفه", "portrait": "atefe_SkeletonData",)"
                           R"( "voice": {"variant": "f2", "pitch": 68, "speed": 160}})";
const std::string kMirza = R"({"id": "Mirza", "name": "میرزا", "portrait": "mashRamezoon_SkeletonData",)"
                           R"( "voice": {"variant": "m1", "pitch": 30, "speed": 120}, "walker": "walk_mirza"})";

}  // namespace

TEST_F(CastFileTest, AWholeCastLoadsWithoutProblems) {
  Write("story/characters.json", "[" + kAtefe + ", " + kMirza + "]");
  // This call must come first, because it loads the cast that the lookups below read. They still
  // answer after the world inside Problems() is gone.
  EXPECT_EQ(Problems(), std::vector<std::string>{});
  EXPECT_STREQ(SpeakerName(Character::Mirza), "میرزا");
  EXPECT_STREQ(PortraitSkeletonName(Character::Atefe), "atefe_SkeletonData");
  ASSERT_TRUE(Cast::Current().Find(Character::Mirza));
  EXPECT_EQ(Cast::Current().Find(Character::Mirza)->walker, "walk_mirza");
  // Kavel is an id the story knows, but this file does not list him. Find gives null for him, and
  // his absence is no content error because the loaded dialogue has no line of his.
  EXPECT_EQ(Cast::Current().Find(Character::Kavel), nullptr) << "not in this cast";
}

// Each broken cast gives one error, naming the file and the place; nothing else is blamed for it.
TEST_F(CastFileTest, ABrokenCastNamesTheFileAndThePlace) {
  const std::string f = "story/characters.json: ";
  // A broken first speaker before a sound Mirza, whose line the dialogue has.
  auto first = [](const std::string& entry) { return "[" + entry + ", " + kMirza + "]"; };
  // A valid voice for the entries that test something else, so that each has a single fault.
  const std::string voice = R"("voice": {"variant": "f2", "pitch": 1, "speed": 100})";
  const struct {
    const char* what;
    std::string file;  // empty: no cast file
    std::string expected;
  } cases[] = {
      {"no file", "", f + "/: the cast of speakers cannot be read (missing)"},
      {"not JSON", "[{\"id\": ", f + "/: not valid JSON"},
      {"not a list", "{\"Mirza\": {}}", f + "/: expected a list of speakers, found an object"},
      {"a speaker that is a number", first("3"), f + "/0: expected a speaker (an object), found a number"},
      {"an id the story does not know",
       first(R"({"id": "Nobody", "name": "x", "portrait": "atefe_SkeletonData", )" + voice + "}"),
       f + "/0/id: \"Nobody\" is no speaker the story knows (Kavel, Atefe, Esmal, Esmal_Kotak, Javad, Khosro, "
           "Payam, ShagerdFarshForoosh, Shagerd, Police_1, Police_2, Ghasem, Mirza)"},
      {"a speaker given twice", first(kMirza), f + "/1/id: \"Mirza\" is given by an earlier speaker too"},
      {"no id", first(R"({"name": "x", "portrait": "atefe_SkeletonData", )" + voice + "}"),
       f + "/0: missing \"id\" (the speaker's id as the dialogue lines name it)"},
      {"no name", first(R"({"id": "Atefe", "portrait": "atefe_SkeletonData", )" + voice + "}"),
       f + "/0: missing \"name\" (the name the dialogue box shows)"},
      {"a blank name", first(R"({"id": "Atefe", "name": " ", "portrait": "atefe_SkeletonData", )" + voice + "}"),
       f + "/0/name: empty; expected the name the dialogue box shows"},
      {"no portrait", first(R"({"id": "Atefe", "name": "x", )" + voice + "}"),
       f + "/0: missing \"portrait\" (the portrait's skeleton asset)"},
      {"a portrait that is not there", first(R"({"id": "Atefe", "name": "x", "portrait": "nobody", )" + voice + "}"),
       f + "/0/portrait: missing portrait skeleton (skeletons/nobody.json)"},
      {"no voice", first(R"({"id": "Atefe", "name": "x", "portrait": "atefe_SkeletonData"})"),
       f + "/0: missing \"voice\" (how tools/voicegen speaks the speaker's lines)"},
      {"a voice without a speed",
       first(R"({"id": "Atefe", "name": "x", "portrait": "atefe_SkeletonData", )"
             R"("voice": {"variant": "f2", "pitch": 1}})"),
       f + "/0/voice: expected an object with variant, pitch and speed, found an object"},
      {"a walker that is a number",
       first(R"({"id": "Atefe", "name": "x", "portrait": "atefe_SkeletonData", "walker": 7, )" + voice + "}"),
       f + "/0/walker: expected the walking skeleton's asset name, found a number"},
      {"a misspelt key",
       first(R"({"id": "Atefe", "name": "x", "portrait": "atefe_SkeletonData", "portait": "y", )" + voice + "}"),
       f + "/0/portait: unknown key (a speaker has id, name, portrait, voice, walker and about)"},
      {"a speaker the lines need left out", "[" + kAtefe + "]",
       "story/dialogues/d.json: /dialogueDetails/0/character: \"Mirza\" is not in the cast (story/characters.json)"},
  };
  // All cases share one folder, so the previous case's cast file is removed first; otherwise a
  // case with an empty file text would read the old one. Removing a file that does not exist is no
  // error.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(root_ / "story/characters.json");
    if (!c.file.empty()) Write("story/characters.json", c.file);
    // Compares the whole list, so a second error fails the case as well. With no readable cast,
    // dialogue d must not also complain that Mirza is missing. With a broken first entry, the
    // Mirza after it must still load, or his line would add an error of its own.
    EXPECT_EQ(Problems(), std::vector<std::string>{c.expected});
  }
}
