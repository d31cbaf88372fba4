/*
 * Passes the speakers' names, quest titles, dialogue lines, scene texts and customer lines in the
 * content to style::Problems and gathers what it reports. One Checker holds the run: its four
 * entry points append to the same problem list and share the set of dialogue names, so a dialogue
 * named by both a quest and a scene is read only once. Each text is judged either as Speech or as
 * Interface. A file that cannot be read, or whose JSON has another shape than expected, is passed
 * over and adds no problem here.
 */
#include "app/style_check.h"

#include <algorithm>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "text/WrittenStyle.h"

namespace {

using Json = nlohmann::json;

// Parsing runs with exceptions off, so malformed JSON comes back as a discarded value and gives
// false, just as a failed read does.
bool ReadJson(const engine::Content& content, const std::string& path, Json& doc) {
  std::string text;
  if (!content.Read(path, text)) return false;
  doc = Json::parse(text, nullptr, false);
  return !doc.is_discarded();
}

struct Checker {
  // Held by reference: the content must outlive the checker.
  const engine::Content& content;
  std::vector<engine::ContentError> problems;

  void Check(const std::string& path, const std::string& place, const std::string& text, style::TextKind kind) {
    for (const auto& p : style::Problems(text, kind)) problems.push_back({content.Where(path), place, p});
  }

  // A dialogue's lines, once each.
  std::set<std::string> dialogues;
  void Dialogue(const std::string& name) {
    // The insert stands last, so empty and path-like names never enter the set. A name is recorded
    // before its file is looked for, so a string that names no dialogue is not looked up twice
    // either.
    if (name.empty() || name.find('/') != std::string::npos || !dialogues.insert(name).second) return;
    const std::string path = "story/dialogues/" + name + ".json";
    Json doc;
    // Walk offers plain scene strings as names, so a name without a file is normal and ends here
    // quietly.
    if (!content.Exists(path) || !ReadJson(content, path, doc) || !doc.is_object()) return;
    const auto lines = doc.find("dialogueDetails");
    if (lines == doc.end() || !lines->is_array()) return;
    for (size_t i = 0; i < lines->size(); ++i) {
      const Json& line = (*lines)[i];
      // The contains test must come first: on a const Json, operator[] with a missing key is
      // undefined behaviour.
      if (line.is_object() && line.contains("dialogueText") && line["dialogueText"].is_string())
        Check(path, "/dialogueDetails/" + std::to_string(i) + "/dialogueText", line["dialogueText"].get<std::string>(),
              style::TextKind::Speech);
    }
  }

  void Quests() {
    Json list;
    if (!ReadJson(content, "story/quests.json", list) || !list.is_object() || !list.contains("quests") ||
        !list["quests"].is_array())
      return;
    for (const Json& name : list["quests"]) {
      if (!name.is_string()) continue;
      const std::string path = "story/quests/" + name.get<std::string>() + ".json";
      Json quest;
      if (!ReadJson(content, path, quest) || !quest.is_object()) continue;
      if (quest.contains("questName") && quest["questName"].is_string())
        Check(path, "/questName", quest["questName"].get<std::string>(), style::TextKind::Interface);
      for (const char* field : {"beforeBuyDialogues", "afterBuyDialogues", "dontHaveEnoughCoinDialogues"})
        if (quest.contains(field) && quest[field].is_array())
          for (const Json& d : quest[field])
            if (d.is_string()) Dialogue(d.get<std::string>());
    }
  }

  // A scene's interface texts, and every dialogue it names. Walked with a stack of its own, in the
  // file's order, so that no nesting depth of a scene can run the check out of stack.
  void Walk(const std::string& path, const Json& scene) {
    // The pointers lead into `scene`, which stays unchanged during the walk, so they remain valid
    // while the vector grows.
    std::vector<std::pair<const Json*, std::string>> pending{{&scene, ""}};
    while (!pending.empty()) {
      // Moved out before the pop, because the pushes below may reallocate the vector.
      auto [node, place] = std::move(pending.back());
      pending.pop_back();
      // Marks where this node's children begin. With A waiting and children x, y pushed, the stack
      // is A, x, y; reversing from index 1 gives A, y, x, so x is taken next and A waits until
      // both subtrees are done.
      const size_t children = pending.size();
      if (node->is_object()) {
        const bool textWidget = node->contains("type") && (*node)["type"].is_string() &&
                                ((*node)["type"] == "RtlText" || (*node)["type"] == "Text");
        // A text widget's own text is checked here and not pushed, so it is never tried as a
        // dialogue name; its other members are walked like those of any object.
        for (const auto& [key, value] : node->items()) {
          const std::string at = place + "/" + key;
          if (textWidget && key == "text" && value.is_string())
            Check(path, at, value.get<std::string>(), style::TextKind::Interface);
          else
            pending.emplace_back(&value, at);
        }
      } else if (node->is_array()) {
        for (size_t i = 0; i < node->size(); ++i) pending.emplace_back(&(*node)[i], place + "/" + std::to_string(i));
      } else if (node->is_string()) {
        // Whatever field a string stands in, it counts as a possible dialogue name; Dialogue sorts
        // out the rest.
        Dialogue(node->get<std::string>());
      }
      // Children come off the stack in the order they stand in the file.
      std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(children), pending.end());
    }
  }

  void Scenes() {
    Json build;
    if (!ReadJson(content, "scenes/build.json", build) || !build.is_object()) return;
    for (const char* list : {"scenes", "checkedOnly"})
      if (build.contains(list) && build[list].is_array())
        for (const Json& name : build[list]) {
          if (!name.is_string()) continue;
          const std::string path = "scenes/" + name.get<std::string>() + ".json";
          Json scene;
          if (ReadJson(content, path, scene)) Walk(path, scene);
        }
  }

  void Customers() {
    const std::string path = "shop/customers.json";
    Json doc;
    if (!ReadJson(content, path, doc) || !doc.is_object() || !doc.contains("customers") || !doc["customers"].is_array())
      return;
    const Json& list = doc["customers"];
    for (size_t i = 0; i < list.size(); ++i) {
      if (!list[i].is_object() || !list[i].contains("lines") || !list[i]["lines"].is_object()) continue;
      // The key becomes part of the place: the first customer's third line under a key "calm" is
      // reported at /customers/0/lines/calm/2.
      for (const auto& [mood, lines] : list[i]["lines"].items()) {
        if (!lines.is_array()) continue;
        for (size_t n = 0; n < lines.size(); ++n)
          if (lines[n].is_string())
            Check(path, "/customers/" + std::to_string(i) + "/lines/" + mood + "/" + std::to_string(n),
                  lines[n].get<std::string>(), style::TextKind::Speech);
      }
    }
  }

  // The speakers' names the dialogue box shows.
  void Cast() {
    const std::string path = "story/characters.json";
    Json list;
    if (!ReadJson(content, path, list) || !list.is_array()) return;
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].is_object() && list[i].contains("name") && list[i]["name"].is_string())
        Check(path, "/" + std::to_string(i) + "/name", list[i]["name"].get<std::string>(), style::TextKind::Interface);
  }
};

}  // namespace

std::vector<engine::ContentError> CheckWrittenStyle(const engine::Content& content) {
  // Aggregate initialization follows the order of the members: content, problems, dialogues.
  Checker checker{content, {}, {}};
  // The order of these calls is the order of the problems; a dialogue that quests and scenes share
  // is reported among the quests' problems.
  checker.Cast();
  checker.Quests();
  checker.Scenes();
  checker.Customers();
  // A member of a local object is not moved implicitly on return; without std::move the list would
  // be copied.
  return std::move(checker.problems);
}
