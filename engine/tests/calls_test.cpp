// Persistent calls with a fixed argument, and the authors' catalog of component types.

#include "engine/component_catalog.h"
#include "engine/log.h"
#include "engine/widgets.h"
#include "world_fixture.h"

// Checks two things built on the component registry: button calls written in a scene with a fixed
// argument, and the text catalog of component types. A good scene is judged by the lines its calls
// leave in the fixture's log, a broken one by the errors its load returns, and the catalog by
// searching its text. The first test runs on the loaded object and on a copy, clearing the log
// before each.
TEST_F(WorldTest, ACallPassesItsFixedPointOrNumberToTheMethod) {
  ASSERT_TRUE(world->LoadSceneNow("Calls").empty());
  auto* original = world->Find("A");
  auto* copy = world->Instantiate(original, {0, 0, 0});
  for (engine::GameObject* o : {original, copy}) {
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
  // Order counts: the malformed argument of call 3 is reported ahead of calls 0 to 2, whose
  // arguments are well formed but do not fit their methods.
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "/objects/0/components/1/onClick/3/argument: expected a number or [x, y]",
                       "/objects/0/components/1/onClick/0: method \"Poke\" does not take a point",
                       "/objects/0/components/1/onClick/1: method \"GoTo\" does not take a number",
                       "/objects/0/components/1/onClick/2: method \"GoTo\" does not take this event's argument",
                   }));
}

TEST_F(WorldTest, TheCatalogListsEveryTypeWithItsFieldsAndMethods) {
  std::string catalog = engine::ComponentCatalog(registry);
  // The newlines on both sides make the name match a whole heading, so a type whose name merely
  // begins another's cannot pass.
  for (const auto& e : registry.Entries()) EXPECT_NE(catalog.find("\n## " + e->name + "\n"), std::string::npos) << e->name;
  for (const char* line : {"| `label` | text |", "| `speed` | number |", "| `other` | object path (with `Probe`) |",
                           "`Poke()`", "`GoTo([x, y])`", "`Set(number)`",
                           "| `onClick` | event: list of {\"target\": path, \"method\": name} |",
                           "| `parameters[].name` | text |"})
    EXPECT_NE(catalog.find(line), std::string::npos) << line;
}
