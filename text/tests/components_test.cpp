// The scene components of the Persian text folder, in a world loaded from a scene file.

#include <gtest/gtest.h>

#include <memory>

#include "engine/log.h"
#include "engine/registry.h"
#include "engine/widgets.h"
#include "engine/world.h"
#include "text/PersianLang.h"
#include "text/register_text.h"

namespace {

class TextComponents : public testing::Test {
 protected:
  TextComponents() {
    // Both registrations come before the world is built, so the registry already knows the
    // component types when a scene is loaded.
    engine::RegisterEngineComponents(registry);
    RegisterTextComponents(registry);
    world = std::make_unique<engine::World>(registry, KAVEL_TEXT_TEST_ASSETS);
    world->store.OpenInMemory();
  }

  void LoadScene() {
    const auto errors = world->LoadSceneNow("Text");
    // ADD_FAILURE does not stop the test, so one run reports the whole list of scene errors.
    for (const auto& error : errors) ADD_FAILURE() << error.Text();
  }
  void Step() { world->Frame(1.0 / 60, {}); }

  engine::LogCapture log;  // keeps the expected warnings off the test output
  // Declared before world, so it is destroyed after it.
  engine::ComponentRegistry registry;
  std::unique_ptr<engine::World> world;
};

TEST_F(TextComponents, ConvertFaConvertsItsTextWidgetOnceWhenItStarts) {
  LoadScene();
  const engine::Text* label = world->Find("Canvas/Label")->GetComponent<engine::Text>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "بب 12\nاب");

  // Both lines shaped and reversed, digits Arabic-Indic in left-to-right order.
  const std::string converted = " \u0661\u0662\uFE90\uFE91\n\u0628\uFE8D";
  // Loading alone left the label in reading order, as checked above; the first frame is what
  // converts it.
  Step();
  EXPECT_EQ(label->text, converted);
  // Guards against converting again on a later frame, which would work on text that is already
  // shaped and reversed.
  Step();
  EXPECT_EQ(label->text, converted);
}

TEST_F(TextComponents, ConvertFaLeavesARightToLeftWidgetAlone) {
  LoadScene();
  Step();
  EXPECT_EQ(world->Find("Canvas/RtlLabel")->GetComponent<engine::RtlText>()->text, "بب");
  EXPECT_TRUE(log.Contains("RtlLabel: ConvertFa: no Text widget")) << "the author is told";
}

TEST_F(TextComponents, PersianLangHasItsConverterFromItsStartOn) {
  LoadScene();
  // Instance is set by loading alone, while convertor stays null until the first frame. Between
  // the two, GetText gives empty text and logs an error, and the second call below must not add
  // another.
  Kavel::PersianLang* lang = Kavel::PersianLang::Instance;
  ASSERT_NE(lang, nullptr);
  EXPECT_EQ(lang, world->Find("Lang")->GetComponent<Kavel::PersianLang>());
  EXPECT_EQ(lang->convertor, nullptr);
  EXPECT_EQ(lang->GetText("بب"), "");
  EXPECT_EQ(lang->GetText("بب"), "");
  EXPECT_EQ(log.ErrorCount(), 1) << "the miss is logged once";

  Step();
  ASSERT_NE(lang->convertor, nullptr);
  EXPECT_EQ(lang->GetText("بب"), "\uFE90\uFE91");
  EXPECT_EQ(lang->GetText(""), "");
  // Letters are reversed one by one but the digit run is kept together, so "ab 12" becomes "12
  // ba".
  EXPECT_EQ(lang->convertor->DisplayPersianText(std::string_view("ab 12")), "12 ba");
  EXPECT_EQ(lang->GetLines("a$b$c"), "c\nb\na\n");
}

TEST_F(TextComponents, PersianLangInstanceIsClearedWithItsObject) {
  LoadScene();
  ASSERT_NE(Kavel::PersianLang::Instance, nullptr);
  world->Destroy(world->Find("Lang"));
  // The pointer is checked only after a full frame, so the test does not demand that Destroy
  // clears it at once.
  Step();
  EXPECT_EQ(Kavel::PersianLang::Instance, nullptr);
}

}  // namespace
