// The content check's written style: every kind of text the player reads is checked, and each
// problem names the file and the place of the line in it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/style_check.h"

namespace fs = std::filesystem;

namespace {

// Creates the missing parent folders first, so the tests can write their files in any order. The
// temporary stream closes at the end of the statement, so the text is on disk before the next line
// runs.
void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// One problem per line, and an empty string exactly when there are none; the shipped content test
// relies on that.
std::string All(const std::vector<engine::ContentError>& problems) {
  std::string out;
  for (const auto& p : problems) out += p.Text() + "\n";
  return out;
}

TEST(StyleCheck, NamesTheFileAndPlaceOfEveryTextThatBreaksTheStyle) {
  const fs::path root = fs::path(testing::TempDir()) / ("style_" + std::to_string(getpid()));
  fs::remove_all(root);
  Write(root / "story/quests.json", R"({ "quests": ["q00"] })");
  Write(root / "story/quests/q00.json",
        R"({ "questName": "خبر داغ از کافه", "beforeBuyDialogues": ["talk"] })");
  // Only the second line has the three dots, so the pointer must carry index 1, not 0.
  Write(root / "story/dialogues/talk.json",
        R"({ "dialogueDetails": [ { "dialogueText": "سلام." }, { "dialogueText": "فقط... یه کم پول." } ] })");
  // A dialogue only a scene names (a trigger's), and the scene's own interface text.
  Write(root / "story/dialogues/call.json", R"({ "dialogueDetails": [ { "dialogueText": "همه‌ی محل می‌دونن." } ] })");
  Write(root / "scenes/build.json", R"({ "scenes": ["Town"] })");
  Write(root / "scenes/Town.json", R"({ "objects": [ { "name": "Hint", "components": [
          { "type": "RtlText", "text": "برای ادامه لمس کنید" },
          { "type": "DialogueTrigger", "dialogue": "call" } ] } ] })");
  Write(root / "shop/customers.json",
        R"({ "customers": [ { "id": "a", "lines": { "Hi": ["سلام"], "AngryLeft": ["دیر شد، این‌جا نمی‌مونم"] } } ] })");
  Write(root / "story/characters.json", R"([ { "id": "Kavel", "name": "کاول" }, { "id": "Khosro", "name": "صاحب کافه" } ])");
  const auto content = engine::Content::Open(root);
  ASSERT_TRUE(content);
  const std::string report = All(CheckWrittenStyle(*content));
  // Each expected text is searched for in the joined report, so the order of the problems does not
  // matter.
  for (const std::string& expected : {
           content->Where("story/quests/q00.json") + ": /questName: spelling: «کافه»",
           content->Where("story/dialogues/talk.json") + ": /dialogueDetails/1/dialogueText: ellipsis",
           content->Where("story/dialogues/call.json") + ": /dialogueDetails/0/dialogueText: ezafe: «همه‌ی»",
           content->Where("scenes/Town.json") + ": /objects/0/components/0/text: address",
           content->Where("shop/customers.json") + ": /customers/0/lines/AngryLeft/0: spelling: «این‌جا»",
           content->Where("story/characters.json") + ": /1/name: spelling: «کافه»",
       })
    EXPECT_NE(report.find(expected), std::string::npos) << expected << "\nin:\n" << report;
  // call.json has a real problem at this same pointer, an ezafe one, so the search has to include
  // the word "ellipsis" to speak of talk.json's clean first line.
  EXPECT_EQ(report.find("/dialogueDetails/0/dialogueText: ellipsis"), std::string::npos) << report;
  // Covers the clean first name in characters.json, and also the scene object's name "Hint", whose
  // pointer /objects/0/name ends the same way.
  EXPECT_EQ(report.find("/0/name"), std::string::npos) << report;
  fs::remove_all(root);
}

TEST(StyleCheck, TheShippedContentKeepsToTheStyle) {
  const auto content = engine::Content::Open(KAVEL_ASSETS_OUT);
  ASSERT_TRUE(content);
  // Comparing the text with "" instead of testing for emptiness makes a failure print every
  // problem.
  EXPECT_EQ(All(CheckWrittenStyle(*content)), "");
}

}  // namespace
