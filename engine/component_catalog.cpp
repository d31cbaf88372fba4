/*
 * Builds a Markdown reference of the registered component types and, for each, the scenes that use
 * it. The two halves meet in ComponentCatalog: it makes a throwaway instance of each registered
 * type and lets a KindCollector walk its Fields, while ReadSceneUsage has separately searched the
 * scene JSON for type names. Lists and records are walked by nested collectors whose rows are
 * copied up into the outer one, so the result is a flat table with full paths as names.
 * ReadSceneUsage must run first if the usage sentences are wanted, since its result is passed in.
 */
#include "engine/component_catalog.h"

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "engine/component.h"
#include "engine/content.h"
#include "engine/gameobject.h"

namespace engine {

namespace {

// Collects field names with their kinds, and method names with their argument.
class KindCollector final : public FieldVisitor {
 public:
  // For a field, `kind` describes the value; for a method it is the bracketed argument, written
  // straight after the name.
  struct Row {
    std::string name, kind;
  };
  // The registry is held by reference and shared with nested collectors, so it must outlive them.
  // The prefix carries its own separator, "a." inside a record, because Add joins it to the name
  // as it stands.
  KindCollector(const ComponentRegistry& registry, std::string prefix) : registry_(registry), prefix_(std::move(prefix)) {}
  std::vector<Row> fields, methods;

  void Field(const char* n, bool&) override { Add(n, "flag"); }
  void Field(const char* n, int&) override { Add(n, "whole number"); }
  void Field(const char* n, float&) override { Add(n, "number"); }
  void Field(const char* n, std::string&) override { Add(n, "text"); }
  void Field(const char* n, Vec2&) override { Add(n, "point [x, y]"); }
  void Field(const char* n, Vec3&) override { Add(n, "point [x, y, z]"); }
  void Field(const char* n, Color&) override { Add(n, "colour"); }
  void Field(const char* n, RefField& r) override {
    // GameObject is told apart before the registry is asked, since it is not a component and an
    // object path to it needs no "with" part.
    if (r.Type() == typeid(GameObject)) {
      Add(n, "object path");
      return;
    }
    std::string_view type = registry_.NameOf(r.Type());
    // Built by appending: GCC 12's -Wrestrict misreads a literal prefixed to a temporary string.
    std::string kind = "object path (with ";
    if (type == "?") {
      kind += "a component";
    } else {
      kind += '`';
      kind += type;
      kind += '`';
    }
    kind += ')';
    Add(n, std::move(kind));
  }
  void Field(const char* n, AssetName&, AssetKind kind) override {
    switch (kind) {
      case AssetKind::Image:
        Add(n, "image name");
        return;
      case AssetKind::Sound:
        Add(n, "sound name");
        return;
      case AssetKind::Skeleton:
        Add(n, "skeleton name");
        return;
      case AssetKind::Font:
        Add(n, "font name");
        return;
    }
  }
  void Field(const char* n, AudioClipAsset&) override { Add(n, "sound name"); }
  void EnumField(const char* n, int&, std::span<const char* const> names) override {
    std::string kind = "one of";
    // The first name follows a space and later ones a comma, so {"height", "whole"} gives: one of
    // "height", "whole".
    for (size_t i = 0; i < names.size(); ++i) kind += std::string(i ? ", " : " ") + "\"" + names[i] + "\"";
    Add(n, kind);
  }
  void List(const char* n, ListAdapter& list) override {
    // The kind of one element, read from a element made for the purpose.
    list.Resize(1);
    // The element is visited under an empty name, so a plain value is recorded as the prefix
    // itself: a list "speeds" yields one row named "speeds[]".
    KindCollector element(registry_, prefix_ + n + "[]");
    list.VisitElement(element, 0);
    list.Resize(0);
    // One row bearing exactly the element's own name means a plain value, which is folded into the
    // list's line. A record with a single field x is named "speeds[].x", fails the test and keeps
    // its own row. A list of lists of numbers folds twice, into "list; each: list; each: number".
    if (element.fields.size() == 1 && element.fields[0].name == prefix_ + n + "[]") {
      Add(n, "list; each: " + element.fields[0].kind);
      return;
    }
    Add(n, "list");
    // These names already carry the full prefix, so they are pushed directly; passing them through
    // Add would prefix them again.
    for (auto& f : element.fields) fields.push_back(f);
  }
  // With prefix "steps[]", an unnamed record gives the inner prefix "steps[]." and its field delay
  // becomes "steps[].delay". A named record "area" at the top level gives "area.".
  void Struct(const char* n, StructAdapter& record) override {
    // A list element's record has no name of its own: its fields follow the list's line.
    std::string inner = *n ? prefix_ + n + "." : (prefix_.empty() ? "" : prefix_ + ".");
    if (*n) Add(n, "record");
    KindCollector nested(registry_, inner);
    record.VisitFields(nested);
    for (auto& f : nested.fields) fields.push_back(f);
  }
  void EventField(const char* n, EventBase&) override { Add(n, "event: list of {\"target\": path, \"method\": name}"); }
  // The callable is dropped unused: only the name and the argument's form are kept, without the
  // prefix.
  void Method(const char* n, std::function<void()>) override { methods.push_back({n, "()"}); }
  void MethodFloat(const char* n, std::function<void(float)>) override { methods.push_back({n, "(number)"}); }
  void MethodBool(const char* n, std::function<void(bool)>) override { methods.push_back({n, "(flag)"}); }
  void MethodPoint(const char* n, std::function<void(Vec2)>) override { methods.push_back({n, "([x, y])"}); }

 private:
  void Add(const char* n, std::string kind) {
    // A list element is visited under the empty name: it is the list's own line.
    std::string name = *n ? prefix_ + n : (prefix_.empty() ? std::string("[]") : prefix_);
    fields.push_back({name, std::move(kind)});
  }
  const ComponentRegistry& registry_;
  std::string prefix_;
};

// Every "type" of every component of every object of one scene, walked with a stack of its own so
// that no nesting depth of the file can run the walk out of stack.
std::set<std::string> TypesInScene(const nlohmann::json& scene) {
  // A set, so a type that occurs many times in a scene is returned once and the scene is listed
  // once for it.
  std::set<std::string> types;
  std::vector<const nlohmann::json*> pending;
  // The const operator[] must not be used with an absent key, hence the contains test. The stack
  // holds pointers into `scene`, which stays unchanged during the walk.
  if (scene.is_object() && scene.contains("objects")) pending.push_back(&scene["objects"]);
  while (!pending.empty()) {
    const nlohmann::json* list = pending.back();
    pending.pop_back();
    if (!list->is_array()) continue;
    for (const auto& object : *list) {
      if (!object.is_object()) continue;
      if (auto c = object.find("components"); c != object.end() && c->is_array())
        for (const auto& component : *c)
          if (component.is_object())
            if (auto t = component.find("type"); t != component.end() && t->is_string())
              types.insert(t->get<std::string>());
      // Pushed without a type check, as the loop skips whatever is not an array. The order of
      // visits does not matter because the result is a sorted set.
      if (auto children = object.find("children"); children != object.end()) pending.push_back(&*children);
    }
  }
  return types;
}

std::string UsageLine(const std::string& type, const SceneUsage& usage) {
  // Usage that was never read says nothing about a type, which differs from usage that was read
  // and found no scene.
  if (!usage.read) return "";
  auto found = usage.scenesOf.find(type);
  if (found == usage.scenesOf.end() || found->second.empty())
    return "Used by no scene of the game: no player reaches it.\n";
  std::string line = "Used in";
  bool first = true;
  for (const auto& scene : found->second) {
    bool checkedOnly =
        std::find(usage.checkedOnly.begin(), usage.checkedOnly.end(), scene) != usage.checkedOnly.end();
    line += std::string(first ? " " : ", ") + "`" + scene + "`" + (checkedOnly ? " (checked, never loaded in play)" : "");
    first = false;
  }
  return line + ".\n";
}

}  // namespace

SceneUsage ReadSceneUsage(const Content& content, const std::vector<std::string>& played,
                          const std::vector<std::string>& checkedOnly) {
  SceneUsage usage;
  usage.read = true;
  usage.checkedOnly = checkedOnly;
  // Played scenes go first, so each type's list names them ahead of the checked-only ones.
  for (const auto* list : {&played, &checkedOnly})
    for (const auto& name : *list) {
      std::string text;
      if (!content.Read("scenes/" + name + ".json", text)) continue;
      // With exceptions off, malformed JSON comes back as a discarded value, and that scene is
      // skipped like one that cannot be read.
      auto scene = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
      if (scene.is_discarded()) continue;
      for (const auto& type : TypesInScene(scene)) usage.scenesOf[type].push_back(name);
    }
  return usage;
}

std::string ComponentCatalog(const ComponentRegistry& registry, const SceneUsage& usage) {
  std::vector<const ComponentRegistry::Entry*> entries;
  for (const auto& e : registry.Entries()) entries.push_back(e.get());
  // Only the borrowed pointers are sorted; the registry keeps its own order, and the output does
  // not depend on it.
  std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->name < b->name; });

  std::string out =
      "# Components\n"
      "\n"
      "Every component type a scene file may name, with its fields and the methods a scene's events\n"
      "may call (`{\"target\": path, \"method\": name}`; a method that takes a number or a point may be given\n"
      "a fixed one as the call's `\"argument\"`: `2` or `[x, y]`). Each type says which of the game's scenes\n"
      "use it; a type no scene uses is kept for completeness and reached by no player. Written by\n"
      "`kavel --list-components`; not edited by hand.\n";
  for (const auto* e : entries) {
    // Nothing here gives the instance an object or wakes it, so every component's Fields must work
    // without its object, its world or anything set in Awake.
    std::unique_ptr<Component> c = e->make();
    KindCollector collector(registry, "");
    c->Fields(collector);
    out += "\n## " + e->name + "\n\n";
    // The line already ends in a newline; the second one leaves a blank line before the table.
    if (std::string line = UsageLine(e->name, usage); !line.empty()) out += line + "\n";
    if (collector.fields.empty()) {
      out += "No fields.\n";
    } else {
      out += "| field | kind |\n|---|---|\n";
      for (const auto& f : collector.fields) out += "| `" + f.name + "` | " + f.kind + " |\n";
    }
    if (!collector.methods.empty()) {
      out += "\nMethods:";
      for (size_t i = 0; i < collector.methods.size(); ++i)
        out += std::string(i ? "," : "") + " `" + collector.methods[i].name + collector.methods[i].kind + "`";
      out += "\n";
    }
  }
  return out;
}

}  // namespace engine
