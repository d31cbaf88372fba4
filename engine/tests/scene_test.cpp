/*
 * Tests scene loading, content checking, cloning and the JSON dump against the scenes in the test
 * assets. The tests load scenes either at once with LoadSceneNow or through the queue with
 * LoadScene and a Step, then look at the objects found by path and at the lines the probes logged.
 * Error tests compare fragments of the reported texts, so the asset files and the expected paths
 * have to change together.
 */
#include "engine/render.h"
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>

#include "engine/headless/headless_platform.h"
#include "engine/runner.h"
#include "engine/scene_loader.h"
#include "engine/log.h"
#include "engine/widgets.h"
#include "world_fixture.h"

TEST_F(WorldTest, SingleLoadsReplaceScenesAdditiveLoadsAddAndKeptObjectsSurvive) {
  std::vector<std::string> loaded;
  world->AddSceneLoadedListener([&](const engine::SceneInfo& s, engine::LoadMode) { loaded.push_back(s.name); });
  ASSERT_TRUE(world->LoadSceneNow("First").empty());
  auto* holder = world->Find("Holder")->GetComponent<Probe>();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->other.get(), world->Find("Holder/Child")->GetComponent<Probe>()) << "references resolve by path";

  // A true result says only that the scene is known and queued; the objects appear when the next
  // Frame ends.
  ASSERT_TRUE(world->LoadScene("Second", engine::LoadMode::Additive));
  EXPECT_EQ(world->Find("Visitor"), nullptr) << "a load waits for the end of the frame";
  Step();
  EXPECT_NE(world->Find("Visitor"), nullptr);
  EXPECT_NE(world->Find("Holder"), nullptr);
  EXPECT_EQ(world->LoadedScenes().size(), 2u);

  ASSERT_TRUE(world->LoadScene(1));  // "Second" by build index, replacing all
  Step();
  EXPECT_EQ(world->Find("Holder"), nullptr);
  EXPECT_NE(world->Find("Visitor"), nullptr);
  EXPECT_NE(world->Find("Keeper"), nullptr) << "kept alive across a single load";
  EXPECT_EQ(world->LoadedScenes().size(), 1u);
  EXPECT_TRUE(log.Has("holder:destroy"));
  EXPECT_FALSE(log.Has("keeper:destroy"));
  // "Second" stands twice, once for the additive load and once for the single load by index. The
  // refused "NoSuchScene" below never reaches the listener.
  EXPECT_EQ(loaded, (std::vector<std::string>{"First", "Second", "Second"}));
  EXPECT_FALSE(world->LoadScene("NoSuchScene"));
}

TEST_F(WorldTest, ContentErrorsNameFileAndPathAndAreReportedTogether) {
  engine::LogCapture capture;
  auto errors = world->LoadSceneNow("Broken");
  std::vector<std::string> texts;
  // Path and problem are joined so that one fragment pins both the place and the reason.
  for (const auto& e : errors) texts.push_back(e.path + ": " + e.problem);
  auto has = [&](const std::string& fragment) {
    for (const auto& t : texts)
      if (t.find(fragment) != std::string::npos) return true;
    return false;
  };
  for (const auto& e : errors) EXPECT_NE(e.file.find("Broken.json"), std::string::npos);
  EXPECT_TRUE(has("/objects/0/components/0/label: expected a text"));
  EXPECT_TRUE(has("/objects/0/components/0/speed: expected a number"));
  EXPECT_TRUE(has("/objects/0/components/1/other: no object at \"Nowhere/Else\""));
  EXPECT_TRUE(has("/objects/0/components/2/type: unknown component type \"NoSuchType\""));
  EXPECT_TRUE(has("/objects/0/components/3/image: missing images asset \"no-such-image\""));
  EXPECT_TRUE(has("/objects/0/colour: unknown field \"colour\""));
  // The exact count catches extra errors that the fragment checks above would let through.
  EXPECT_EQ(errors.size(), 6u);
  EXPECT_EQ(world->Find("A"), nullptr) << "a broken scene leaves nothing behind";
  // The scene holds valid objects too, yet none of its components may wake when any error is
  // found.
  EXPECT_FALSE(log.Has("probe:awake"));
}

TEST_F(WorldTest, CheckContentCoversTheBuildListWithoutRunningAnything) {
  auto errors = world->CheckContent();
  // The message calls front(), which is evaluated only when the expectation fails, and so only
  // when there is an error to show.
  EXPECT_TRUE(errors.empty()) << errors.front().Text();
  EXPECT_TRUE(log.lines.empty());
  EXPECT_EQ(world->ObjectCount(), 0u);
}

TEST_F(WorldTest, InstantiatePointsInnerReferencesAtTheCopies) {
  ASSERT_TRUE(world->LoadSceneNow("First").empty());
  auto* original = world->Find("Holder");
  auto* copy = world->Instantiate(original, {5, 1, 0});
  ASSERT_NE(copy, nullptr);
  auto* copied = copy->GetComponent<Probe>();
  EXPECT_EQ(copied->label, "holder");
  EXPECT_EQ(copied->other.get(), copy->FindChild("Child")->GetComponent<Probe>());
  // The copy must not keep pointing at the original's child, which has the same label and relative
  // path and would be easy to mistake for the right one.
  EXPECT_NE(copied->other.get(), original->FindChild("Child")->GetComponent<Probe>());
  EXPECT_EQ(copy->transform().position(), (engine::Vec3{5, 1, 0}));
}

TEST_F(WorldTest, DumpShowsFieldsAndReferencesAsPaths) {
  ASSERT_TRUE(world->LoadSceneNow("First").empty());
  auto fields = engine::SceneLoader::DumpFields(*world->Find("Holder")->GetComponent<Probe>());
  EXPECT_EQ(fields["label"], "holder");
  // A reference is written as the path from the root object, the same form that Find takes.
  EXPECT_EQ(fields["other"], "Holder/Child");
}

TEST_F(WorldTest, TheDumpWritesTextThatIsNotUtf8WithReplacementCharacters) {
  const std::string broken = "gift \xff\xfe reason \xd8";  // stray bytes and a cut-off letter
  world->CreateObject("Gift")->AddComponent<engine::Text>()->text = broken;
  // The same text goes in through the store and through a widget, because the dump writes them in
  // separate sections and both have to come out as valid UTF-8.
  world->store.SetString("reason", broken);
  engine::RunOptions options;
  options.frames = 1;
  options.dump = std::filesystem::path(::testing::TempDir()) / "dump-not-utf8.json";
  engine::HeadlessPlatform platform;
  EXPECT_EQ(engine::RunLoop(*world, platform, options), 0);
  std::ifstream in(options.dump);
  // With exceptions turned off, a parse failure gives a discarded value, which the next line can
  // test.
  auto dump = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(dump.is_discarded()) << "a complete JSON file";
  // Two stray bytes become two replacement characters, and the cut-off lead byte at the end
  // becomes one.
  EXPECT_EQ(dump["store"]["reason"], "gift \uFFFD\uFFFD reason \uFFFD");
  bool shown = false;
  for (const auto& t : dump["visibleTexts"]) shown |= t["text"] == "gift \uFFFD\uFFFD reason \uFFFD";
  EXPECT_TRUE(shown);
}
