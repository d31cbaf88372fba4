/*
 * Pins down what skeleton JSON may contain, how each mistake is reported and how loaded data is
 * cached. The parser is tested on text alone; the SkeletonFiles tests write real files and go
 * through LoadSkeletonData. Messages are compared in full, so rewording one in the parser means
 * changing it here as well. The cache outlives a single test, which is why the fixture clears it
 * at both ends.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/skeleton/skeleton_data.h"
#include "skeletons.h"

namespace fs = std::filesystem;

TEST(SkeletonLoad, ReadsEveryPartOfTheFormat) {
  auto data = ParseOrFail(R"({
    "bones": [{"name": "root", "x": 1, "y": 2, "rotation": 15, "scaleX": 2, "scaleY": 0.5, "length": 7}],
    "slots": [{"name": "s", "bone": "root", "attachment": "img", "color": "#00ff0080"}],
    "attachments": {"s": {
      "img": {"width": 3, "height": 4, "x": 1, "y": -1, "rotation": 90, "pivot": [0, 1]},
      "r": {"type": "roundedRect", "width": 2, "height": 1, "radius": 0.25, "color": [0, 0, 1]},
      "e": {"type": "ellipse", "width": 2, "height": 1},
      "c": {"type": "circle", "radius": 3},
      "p": {"type": "polygon", "points": [[0, 0], [1, 0], [0, 1]]}
    }},
    "animations": {"a": {"duration": 3, "slots": {"s": {"attachment": [{"time": 0.5, "name": "c"}]}}}}
  })");
  ASSERT_NE(data, nullptr);
  const auto& bone = data->bones[0];
  EXPECT_EQ(bone.parent, -1);
  EXPECT_EQ((std::vector<float>{bone.x, bone.y, bone.rotation, bone.scaleX, bone.scaleY, bone.length}),
            (std::vector<float>{1, 2, 15, 2, 0.5f, 7}));
  const auto& slot = data->slots[0];
  // In "#00ff0080" the green byte ff gives 1 and the alpha byte 80 is 128 of 255, about 0.502.
  EXPECT_NEAR(slot.color.g, 1, 1e-6);
  EXPECT_NEAR(slot.color.a, 128 / 255.0f, 1e-6);
  const auto* img = slot.FindAttachment("img");
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->type, engine::AttachmentType::Image);
  EXPECT_EQ(img->image, "img");  // named after the attachment when left out
  EXPECT_EQ(img->pivot, (engine::Vec2{0, 1}));
  EXPECT_EQ(img->offset, (engine::Vec2{1, -1}));
  EXPECT_EQ(slot.FindAttachment("r")->type, engine::AttachmentType::RoundedRect);
  // A colour given as three numbers is opaque: alpha becomes 1.
  EXPECT_EQ(slot.FindAttachment("r")->color, (engine::Color{0, 0, 1, 1}));
  const auto* circle = slot.FindAttachment("c");
  // A circle has no type of its own. It is stored as an ellipse whose sides are twice the radius,
  // so radius 3 gives 6.
  EXPECT_EQ(circle->type, engine::AttachmentType::Ellipse);
  EXPECT_FLOAT_EQ(circle->width, 6);
  EXPECT_EQ(slot.FindAttachment("p")->points.size(), 3u);
  // The stated duration wins over the last key's time, which is only 0.5 here.
  EXPECT_FLOAT_EQ(data->FindAnimation("a")->duration, 3);
}

// Each text is built to give exactly one message. List items in a pointer count from 0, and a bare
// slash stands for the whole document.
TEST(SkeletonLoad, ProblemsNameTheFileAndTheJsonPointer) {
  struct Case {
    const char* text;
    const char* expected;  // the whole message after "broken.json: "
  };
  // The first two cases differ in kind: one parent does not exist, the other exists but comes too
  // late, and both are refused because parents must precede children. Key times must strictly
  // rise, so a second 0.5 fails. A slash inside a name is written ~1 in a pointer, turning bone
  // a/b into a~1b. The text that breaks off after its bracket is 11 bytes long and is reported at
  // byte 12, just past its end. The colour [2, "x"] is wrong in two places but counts as one
  // problem.
  const Case cases[] = {
      {R"({"bones": [{"name": "a"}, {"name": "b", "parent": "ghost"}]})",
       "/bones/1/parent: \"ghost\" is not a bone listed before this one"},
      {R"({"bones": [{"name": "b", "parent": "a"}, {"name": "a"}]})",
       "/bones/0/parent: \"a\" is not a bone listed before this one"},
      {R"({"bones": [{"name": "a"}, {"name": "a"}]})", "/bones/1/name: another bone is already named \"a\""},
      {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}, {"name": "s", "bone": "a"}]})",
       "/slots/1/name: another slot is already named \"s\""},
      {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "leg"}]})",
       "/slots/0/bone: no bone is named \"leg\""},
      {R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"leg": {"rotate": [{"time": 0}]}}}}})",
       "/animations/x/bones/leg: no bone is named \"leg\""},
      {R"({"bones": [{"name": "a"}], "animations": {"x": {"slots": {"s": {"color": [{"time": 0}]}}}}})",
       "/animations/x/slots/s: no slot is named \"s\""},
      {R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"rotate":
          [{"time": 0}, {"time": 0.5}, {"time": 0.5}]}}}}})",
       "/animations/x/bones/a/rotate/2/time: 0.5 is not after the previous key's time 0.5"},
      {R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"translate":
          [{"time": 0, "curve": "bezier"}]}}}}})",
       "/animations/x/bones/a/translate/0/curve: unknown curve \"bezier\" (linear, stepped)"},
      {R"({"bones": [{"name": "a", "x": "left"}]})", "/bones/0/x: expected a number, found a text"},
      {R"({"bones": {"name": "a"}})", "/bones: expected a list, found an object"},
      {R"({"slots": []})", "/bones: missing"},
      {R"([1, 2])", "/: expected an object, found a list"},
      {R"({"bones": [)", "/: not valid JSON (at byte 12)"},
      {R"({"bones": [{"name": "a", "roation": 5}]})", "/bones/0/roation: unknown field"},
      {R"({"bones": [{"name": "a/b"}], "animations": {"x": {"bones": {"a/b": {"rotate": []}}}}})",
       "/animations/x/bones/a~1b/rotate: a timeline needs at least one key"},
      {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "attachment": "hat"}]})",
       "/slots/0/attachment: slot \"s\" has no attachment named \"hat\""},
      {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
          "attachments": {"s": {"x": {"type": "star"}}}})",
       "/attachments/s/x/type: unknown attachment type \"star\" (image, rect, roundedRect, ellipse, circle, polygon)"},
      {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
          "attachments": {"s": {"x": {"type": "rect", "width": 2}}}})",
       "/attachments/s/x/height: missing"},
      {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
          "attachments": {"s": {"x": {"type": "polygon", "points": [[0, 0], [1, 1]]}}}})",
       "/attachments/s/x/points: a polygon needs at least 3 points"},
      {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": [2, "x"]}]})",
       "/slots/0/color: expected a colour: [r, g, b, a] in 0..1 or \"#rrggbb\" / \"#rrggbbaa\""},
      {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
          "animations": {"x": {"slots": {"s": {"attachment": [{"time": 0, "name": "hat"}]}}}}})",
       "/animations/x/slots/s/attachment/0/name: slot \"s\" has no attachment named \"hat\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> errors;
    EXPECT_EQ(engine::ParseSkeletonData(c.text, "broken.json", &errors), nullptr);
    // An ASSERT, because errors[0] is read next and must exist. It also ends the test, so the
    // cases after a wrong count are not run.
    ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
    EXPECT_EQ(errors[0], std::string("broken.json: ") + c.expected);
  }
}

TEST(SkeletonLoad, EveryProblemOfAFileIsReportedAtOnce) {
  std::vector<std::string> errors;
  // Three separate mistakes: the parent x does not exist, the second bone repeats the name a, and
  // the slot's bone b does not exist. The parser has to carry on past the first one to find the
  // others, and still returns null at the end.
  auto data = engine::ParseSkeletonData(
      R"({"bones": [{"name": "a", "parent": "x"}, {"name": "a"}], "slots": [{"name": "s", "bone": "b"}]})", "many.json",
      &errors);
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(errors.size(), 3u) << testing::PrintToString(errors);
}

// Gives each test an empty skeletons folder of its own and a cleared cache, so a load can find
// only what the test itself has written.
class SkeletonFiles : public ::testing::Test {
 protected:
  SkeletonFiles() {
    dir_ = fs::temp_directory_path() /
           ("kavel_skeleton_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "skeletons");
    engine::ClearSkeletonDataCache();
  }
  ~SkeletonFiles() override {
    engine::ClearSkeletonDataCache();
    fs::remove_all(dir_);
  }
  // The stream is a temporary that closes at the end of the statement, so the text is in the file
  // before the next load. Writing a name again replaces the old text.
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / "skeletons" / name) << text; }
  fs::path dir_;
};

TEST_F(SkeletonFiles, AnUnknownNameGivesNoSkeletonAndNoMessage) {
  std::vector<std::string> errors;
  EXPECT_EQ(engine::LoadSkeletonData(dir_, "Nobody", &errors), nullptr);
  // An empty name counts as an unknown one, not as an error.
  EXPECT_EQ(engine::LoadSkeletonData(dir_, "", &errors), nullptr);
  // A content folder that does not exist gives the same quiet null, and callers may pass no error
  // list.
  EXPECT_EQ(engine::LoadSkeletonData(dir_ / "missing", "Nobody", nullptr), nullptr);
  EXPECT_TRUE(errors.empty());
}

TEST_F(SkeletonFiles, TheSameNameLoadsOnceUntilTheCacheIsCleared) {
  Write("Kavel_SkeletonData.json", kChain);
  auto first = engine::LoadSkeletonData(dir_, "Kavel_SkeletonData", nullptr);
  ASSERT_NE(first, nullptr);
  // Chain has three bones and Spinner one, so the count tells which text was read.
  EXPECT_EQ(first->bones.size(), 3u);
  // A changed file is not read again while the name is cached.
  Write("Kavel_SkeletonData.json", kSpinner);
  // This compares pointers: the second load must return the very same object, not an equal copy.
  EXPECT_EQ(engine::LoadSkeletonData(dir_, "Kavel_SkeletonData", nullptr), first);
  // Clearing drops only the cache's hold; first still owns the old data, so the new load cannot be
  // mistaken for it.
  engine::ClearSkeletonDataCache();
  auto second = engine::LoadSkeletonData(dir_, "Kavel_SkeletonData", nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->bones.size(), 1u);
}

TEST_F(SkeletonFiles, ABrokenFileGivesNoSkeletonAndItsProblemsWithThePath) {
  Write("Bad.json", R"({"bones": [{"name": 3}]})");
  std::vector<std::string> errors;
  EXPECT_EQ(engine::LoadSkeletonData(dir_, "Bad", &errors), nullptr);
  // An ASSERT again, as the next line reads errors[0].
  ASSERT_EQ(errors.size(), 1u);
  // When loading by name, the message starts with the full path of the file, so the expected text
  // is built from dir_ in the same way.
  EXPECT_EQ(errors[0], (dir_ / "skeletons" / "Bad.json").string() + ": /bones/0/name: expected a text, found a number");
  // Not cached: fixing the file is seen on the next load.
  Write("Bad.json", kSpinner);
  EXPECT_NE(engine::LoadSkeletonData(dir_, "Bad", nullptr), nullptr);
}
