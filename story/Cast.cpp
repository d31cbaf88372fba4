/*
 * Turns the JSON list of speakers into CastMember entries and keeps one cast as the current one
 * for the whole program. Read doesn't stop at a bad entry: it appends each problem with its place
 * in the file and goes on, and only a file it can't use as a list makes it return early, with an
 * empty cast. Reading leaves the current cast alone; MakeCurrent is the step that replaces it.
 */
#include "story/Cast.h"

#include <nlohmann/json.hpp>
#include <set>

#include "engine/scene_loader.h"
#include "engine/skeleton/skeleton_data.h"

namespace {

// A local static is built on first use, so a caller from another file's static initialisation
// still gets a constructed, empty cast. MakeCurrent assigns into this same object, so a reference
// from Current keeps working across loads and then shows the new members.
Cast& CurrentCast() {
  static Cast cast;
  return cast;
}

// Empty text counts as blank too, since the search finds nothing there either.
bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

// A key as a step of a JSON pointer ("~" and "/" escaped).
std::string PointerStep(const std::string& key) {
  // Going character by character keeps the escapes themselves from being escaped: "a/b~c" becomes
  // "a~1b~0c", whereas replacing "/" and then "~" over the whole text would turn "/" into "~01".
  std::string out;
  for (char c : key) out += c == '~' ? std::string("~0") : c == '/' ? std::string("~1") : std::string(1, c);
  return out;
}

std::string KnownIds() {
  std::string out;
  for (const char* name : engine::EnumNames<Character>::names) out += (out.empty() ? "" : ", ") + std::string(name);
  return out;
}

}  // namespace

Cast Cast::Read(const engine::Content& content, bool full, std::vector<engine::ContentError>& errors) {
  Cast cast;
  const std::string file = content.Where(kFile);
  auto error = [&](const std::string& at, const std::string& problem) { errors.push_back({file, at, problem}); };
  std::string text, why;
  if (!content.Read(kFile, text, &why)) {
    error("/", "the cast of speakers cannot be read (" + why + ")");
    return cast;
  }
  // The last argument turns parse exceptions off; bad syntax comes back as a discarded value,
  // which the next line tests.
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    error("/", "not valid JSON");
    return cast;
  }
  if (!doc.is_array()) {
    error("/", "expected a list of speakers, found " + engine::DescribeJsonValue(doc));
    return cast;
  }
  // Set before any entry is looked at, so an empty list, or one with nothing but bad entries,
  // still counts as readable.
  cast.readable_ = true;
  std::set<Character> seen;
  std::set<std::string> checkedPortraits;  // a portrait two speakers share is opened once
  const auto& ids = engine::EnumNames<Character>::names;
  for (size_t i = 0; i < doc.size(); ++i) {
    const std::string at = "/" + std::to_string(i);
    const auto& entry = doc[i];
    if (!entry.is_object()) {
      error(at, "expected a speaker (an object), found " + engine::DescribeJsonValue(entry));
      continue;
    }
    for (const auto& [key, value] : entry.items())
      if (key != "id" && key != "name" && key != "portrait" && key != "voice" && key != "walker" && key != "about")
        error(at + "/" + PointerStep(key), "unknown key (a speaker has id, name, portrait, voice, walker and about)");
    // A required text field: its value, or an error and an empty text.
    auto textField = [&](const char* key, const char* what) -> std::string {
      auto it = entry.find(key);
      if (it == entry.end()) {
        error(at, std::string("missing \"") + key + "\" (" + what + ")");
      } else if (!it->is_string()) {
        error(at + "/" + key, std::string("expected ") + what + ", found " + engine::DescribeJsonValue(*it));
      } else if (IsBlank(it->get<std::string>())) {
        error(at + "/" + key, std::string("empty; expected ") + what);
      } else {
        return it->get<std::string>();
      }
      // Empty text stands for a missing, mistyped or blank field, each already reported, so the
      // callers below test only for empty and add no second error.
      return {};
    };
    CastMember member;
    bool known = false;  // an entry with a usable id joins the cast even when something else in it is wrong,
                         // so that its speaker's lines are not blamed for it too
    const std::string id = textField("id", "the speaker's id as the dialogue lines name it");
    if (!id.empty()) {
      // The position in the names table becomes the enum value, so the names must stand in the
      // enum's own order, counted from 0 without gaps.
      size_t k = 0;
      while (k < ids.size() && id != ids[k]) ++k;
      if (k == ids.size()) {
        error(at + "/id", "\"" + id + "\" is no speaker the story knows (" + KnownIds() + ")");
      } else if (!seen.insert(static_cast<Character>(k)).second) {
        // The entry stays out of the cast, so the first one with this id is the one Find returns;
        // its remaining fields are still checked.
        error(at + "/id", "\"" + id + "\" is given by an earlier speaker too");
      } else {
        member.id = static_cast<Character>(k);
        known = true;
      }
    }
    member.name = textField("name", "the name the dialogue box shows");
    member.portrait = textField("portrait", "the portrait's skeleton asset");
    if (!member.portrait.empty()) {
      const std::string skeleton = "skeletons/" + member.portrait + ".json";
      if (!content.Exists(skeleton)) {
        error(at + "/portrait", "missing portrait skeleton (" + content.Where(skeleton) + ")");
      } else if (full && checkedPortraits.insert(member.portrait).second) {
        std::vector<std::string> problems;
        auto data = engine::LoadSkeletonData(content, member.portrait, &problems);
        if (data) engine::CheckSkeletonImages(content, *data, problems);
        // A load that fails without giving a reason must still leave one problem here, or the loop
        // below would report nothing.
        if (!data && problems.empty()) problems.push_back("it cannot be loaded");
        for (const auto& p : problems)
          error(at + "/portrait", "portrait skeleton " + content.Where(skeleton) + " is broken: " + p);
      }
    }
    // The voice is voicegen's to read (variant, pitch and speed); the game only asks that it is there.
    if (auto voice = entry.find("voice"); voice == entry.end()) {
      error(at, "missing \"voice\" (how tools/voicegen speaks the speaker's lines)");
    } else if (!voice->is_object() || !voice->contains("variant") || !voice->contains("pitch") ||
               !voice->contains("speed")) {
      error(at + "/voice",
            "expected an object with variant, pitch and speed, found " + engine::DescribeJsonValue(*voice));
    }
    // Optional, and only its form is checked: unlike the portrait, the skeleton it names is not
    // looked up.
    if (auto walker = entry.find("walker"); walker != entry.end()) {
      if (!walker->is_string() || IsBlank(walker->get<std::string>())) {  // leave it out for no figure
        error(at + "/walker",
              "expected the walking skeleton's asset name, found " + engine::DescribeJsonValue(*walker));
      } else {
        member.walker = walker->get<std::string>();
      }
    }
    if (auto about = entry.find("about"); about != entry.end() && !about->is_string()) {
      error(at + "/about", "expected a text, found " + engine::DescribeJsonValue(*about));
    }
    // A member can join with an empty name or portrait after an error above, so code reading those
    // fields must allow for empty text.
    if (known) cast.members_.push_back(std::move(member));
  }
  return cast;
}

// The result points into members_, so it must not be kept past an assignment to this cast, which
// is what MakeCurrent does to the current one.
const CastMember* Cast::Find(Character who) const {
  for (const auto& m : members_)
    if (m.id == who) return &m;
  return nullptr;
}

const Cast& Cast::Current() { return CurrentCast(); }

void Cast::MakeCurrent(Cast cast) { CurrentCast() = std::move(cast); }
