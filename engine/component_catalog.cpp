#include "engine/component_catalog.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/gameobject.h"

namespace engine {

namespace {

// Collects field names with their kinds, and method names with their argument.
class KindCollector final : public FieldVisitor {
 public:
  struct Row {
    std::string name, kind;
  };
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
    for (size_t i = 0; i < names.size(); ++i) kind += std::string(i ? ", " : " ") + "\"" + names[i] + "\"";
    Add(n, kind);
  }
  void List(const char* n, ListAdapter& list) override {
    // The kind of one element, read from a element made for the purpose.
    list.Resize(1);
    KindCollector element(registry_, prefix_ + n + "[]");
    list.VisitElement(element, 0);
    list.Resize(0);
    if (element.fields.size() == 1 && element.fields[0].name == prefix_ + n + "[]") {
      Add(n, "list; each: " + element.fields[0].kind);
      return;
    }
    Add(n, "list");
    for (auto& f : element.fields) fields.push_back(f);
  }
  void Struct(const char* n, StructAdapter& record) override {
    // A list element's record has no name of its own: its fields follow the list's line.
    std::string inner = *n ? prefix_ + n + "." : (prefix_.empty() ? "" : prefix_ + ".");
    if (*n) Add(n, "record");
    KindCollector nested(registry_, inner);
    record.VisitFields(nested);
    for (auto& f : nested.fields) fields.push_back(f);
  }
  void EventField(const char* n, EventBase&) override { Add(n, "event: list of {\"target\": path, \"method\": name}"); }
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

}  // namespace

std::string ComponentCatalog(const ComponentRegistry& registry) {
  std::vector<const ComponentRegistry::Entry*> entries;
  for (const auto& e : registry.Entries()) entries.push_back(e.get());
  std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->name < b->name; });

  std::string out =
      "# Components\n"
      "\n"
      "Every component type a scene file may name, with its fields and the methods a scene's events\n"
      "may call (`{\"target\": path, \"method\": name}`; a method that takes a number or a point may be given\n"
      "a fixed one as the call's `\"argument\"`: `2` or `[x, y]`). Written by `kavel --list-components`; not\n"
      "edited by hand.\n";
  for (const auto* e : entries) {
    std::unique_ptr<Component> c = e->make();
    KindCollector collector(registry, "");
    c->Fields(collector);
    out += "\n## " + e->name + "\n\n";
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
