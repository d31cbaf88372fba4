// Persistent calls with a fixed argument, and the authors' catalog of component types.

#include "engine/component_catalog.h"

#include <filesystem>
#include <fstream>

#include "engine/content.h"
#include "engine/log.h"
#include "engine/widgets.h"
#include "world_fixture.h"

// The scene's button and its instantiated copy must both log the same three lines, so the fixed
// arguments have to survive cloning as well as loading. The vector comparison also pins the order
// in which the button's calls run.
TEST_F(WorldTest, ACallPassesItsFixedPointOrNumberToTheMethod) {
  ASSERT_TRUE(world->LoadSceneNow("Calls").empty());
  auto* original = world->Find("A");
  auto* copy = world->Instantiate(original, {0, 0, 0});
  for (engine::GameObject* o : {original, copy}) {
    // Both objects write to the same log, so without this the copy's lines would follow the
    // original's and the comparison would fail.
    log.lines.clear();
    o->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"a:goto 3.000000 -4.500000", "a:set 2.000000", "a:poke"}))
        << (o == copy ? "a copy keeps the calls' arguments" : "as loaded");
  }
}

TEST_F(WorldTest, AnArgumentThatTheMethodDoesNotTakeIsAContentError) {
  engine::LogCapture capture;
  auto errors = world->LoadSceneNow("CallsBroken");
  std::vector<std::string> texts;
  for (const auto& e : errors) texts.push_back(e.path + ": " + e.problem);
  // Order matters here: the malformed argument of call 3 is reported ahead of calls 0 to 2, whose
  // arguments are well formed but do not suit their methods.
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "/objects/0/components/1/onClick/3/argument: expected a number or [x, y]",
                       "/objects/0/components/1/onClick/0: method \"Poke\" does not take a point",
                       "/objects/0/components/1/onClick/1: method \"GoTo\" does not take a number",
                       "/objects/0/components/1/onClick/2: method \"GoTo\" does not take this event's argument",
                   }));
}

TEST_F(WorldTest, TheCatalogListsEveryTypeWithItsFieldsAndMethods) {
  std::string catalog = engine::ComponentCatalog(registry);
  // The newlines on both sides make the whole heading line match, so a type whose name merely
  // begins with another's cannot stand in for it.
  for (const auto& e : registry.Entries()) EXPECT_NE(catalog.find("\n## " + e->name + "\n"), std::string::npos) << e->name;
  for (const char* line : {"| `label` | text |", "| `speed` | number |", "| `other` | object path (with `Probe`) |",
                           "`Poke()`", "`GoTo([x, y])`", "`Set(number)`",
                           "| `onClick` | event: list of {\"target\": path, \"method\": name} |",
                           "| `parameters[].name` | text |"})
    EXPECT_NE(catalog.find(line), std::string::npos) << line;
}

// Scenes on disk name types at every depth; the catalog says which scenes use each type, marks a
// scene that is only checked, and says so of a type no scene names.
TEST_F(WorldTest, TheCatalogSaysWhichScenesUseEachType) {
  namespace fs = std::filesystem;
  fs::path dir = fs::path(testing::TempDir()) / "catalog-usage";
  // A failed ASSERT returns before the cleanup at the end, so files of an earlier run may still be
  // here.
  fs::remove_all(dir);
  fs::create_directories(dir / "scenes");
  // The temporary stream closes at the end of the statement, so each file is fully written before
  // the content is opened.
  auto write = [&](const char* name, const char* text) { std::ofstream(dir / "scenes" / name) << text; };
  // LateProbe sits three levels down, under an object with no components of its own, so only a
  // walk of the whole tree finds it.
  write("Street.json", R"({"objects": [{"name": "a", "components": [{"type": "Probe"}],
                            "children": [{"name": "b", "children": [{"name": "c",
                              "components": [{"type": "LateProbe"}]}]}]}]})");
  write("Record.json", R"({"objects": [{"name": "r", "components": [{"type": "Probe"}]}]})");
  write("Broken.json", "{\"objects\": [");
  auto content = engine::Content::Open(dir);
  ASSERT_TRUE(content);
  // Broken is cut off mid-array and Missing was never written; neither may stop the reading or
  // appear in the usage lines below.
  auto usage = engine::ReadSceneUsage(*content, {"Street", "Broken", "Missing"}, {"Record"});
  std::string catalog = engine::ComponentCatalog(registry, usage);
  auto section = [&](const std::string& type) {
    size_t at = catalog.find("\n## " + type + "\n");
    EXPECT_NE(at, std::string::npos) << type;
    // The search starts one past this heading so it finds the next one. For the last section it
    // finds npos, and substr then cuts the huge count at the end of the text.
    return catalog.substr(at, catalog.find("\n## ", at + 1) - at);
  };
  EXPECT_NE(section("Probe").find("Used in `Street`, `Record` (checked, never loaded in play)."), std::string::npos);
  EXPECT_NE(section("LateProbe").find("Used in `Street`."), std::string::npos) << "a type deep in the tree counts";
  EXPECT_NE(section("EarlyProbe").find("Used by no scene of the game"), std::string::npos);
  EXPECT_EQ(engine::ComponentCatalog(registry).find("Used "), std::string::npos)
      << "without scenes read, the catalog says nothing of use";
  fs::remove_all(dir);
}
