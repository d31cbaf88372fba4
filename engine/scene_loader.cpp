/*
 * Turns scene and record JSON into live objects and components, and components back into JSON for
 * dumps and copies. A component lists its fields to a visitor, so one listing serves to read,
 * write, copy references and collect methods. Loading walks the same JSON twice: the value pass
 * builds objects and sets plain fields, then the reference pass binds object paths and event
 * calls, once every object exists. Problems pile up as ContentError entries instead of stopping
 * the walk, and a scene load that ends with one destroys the roots it built. Decoded sounds sit in
 * one cache for the whole process.
 */
#include "engine/scene_loader.h"

#include <cmath>
#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/image_header.h"
#include "engine/log.h"
#include "engine/number_parse.h"

namespace engine {

using nlohmann::json;

namespace {

// Lookup of referenced objects while a scene is resolved.
struct Resolver {
  World& world;
  // Held by reference, so the list must outlive the resolver.
  const std::vector<GameObject*>& sceneRoots;
  const std::map<const GameObject*, GameObject*>* remap = nullptr;

  // Splits at the first slash: "a/b/c" looks for a root "a" and then for its child "b/c". Several
  // roots may share a name; if the first lacks the child, the next one with that name is tried.
  GameObject* Find(const std::string& path) const {
    size_t slash = path.find('/');
    std::string root = path.substr(0, slash);
    for (GameObject* r : sceneRoots) {
      if (r->name() != root) continue;
      if (slash == std::string::npos) return r;
      if (GameObject* found = r->FindChild(std::string_view(path).substr(slash + 1))) return found;
    }
    // The scene's own roots come first, so a path that also exists elsewhere in the world binds
    // inside the scene being resolved.
    return world.Find(path);
  }
};

// The folder name also goes into the "missing ... asset" messages, so a change here changes both
// the lookup and the text.
const char* KindFolder(AssetKind kind) {
  switch (kind) {
    case AssetKind::Image:
      return "images";
    case AssetKind::Sound:
      return "sounds";
    case AssetKind::Skeleton:
      return "skeletons";
    case AssetKind::Font:
      return "fonts";
  }
  return "";
}

// Content paths an asset may have, the preferred first.
std::vector<std::string> AssetCandidates(AssetKind kind, const std::string& name) {
  // A sound "click" gives "sounds/click.ogg", then "sounds/click.wav". Callers take the first that
  // exists and use front() in their messages without a check, so a kind needs at least one
  // candidate here.
  std::string dir = std::string(KindFolder(kind)) + "/";
  switch (kind) {
    case AssetKind::Image:
      return {dir + (name + ".png")};
    case AssetKind::Sound:
      return {dir + (name + ".ogg"), dir + (name + ".wav")};
    case AssetKind::Skeleton:
      return {dir + (name + ".json")};
    case AssetKind::Font:
      return {dir + (name + ".ttf")};
  }
  return {};
}

std::string Describe(const json& v) { return DescribeJsonValue(v); }

// What is wrong with an image file, checked as far as can be without decoding its pixels; each
// file is looked at once per world.
struct CheckedImages {
  // Keyed by content path. An empty optional means the file was looked at and passed, which
  // differs from a file with no entry.
  std::map<std::string, std::optional<std::string>> byFile;
};
std::optional<std::string> ImageProblem(World& world, const std::string& file) {
  auto& seen = world.Shared<CheckedImages>().byFile;
  if (auto it = seen.find(file); it != seen.end()) return it->second;
  std::string bytes, problem;
  PngHeader header;
  std::optional<std::string> result;
  // The header check runs only if the read worked. A failure is remembered like a pass, so several
  // fields naming one bad image each report it without another read.
  if (!world.content().Read(file, bytes, &problem) || !CheckPng(bytes, header, problem)) result = problem;
  seen[file] = result;
  return result;
}

// Reads fields from JSON. In the value phase it sets plain values and loads assets; in the
// reference phase it binds references and event calls. Unknown keys are errors.
class JsonReader final : public FieldVisitor {
 public:
  // The order matters for events: the value phase fills event.calls from the JSON, and the
  // reference phase binds what it finds there.
  enum class Phase { Values, References };

  JsonReader(World& world, const json& value, std::string pointer, std::string file, Phase phase,
             std::vector<ContentError>& errors, const Resolver* resolver, bool single = false)
      : world_(world), value_(value), pointer_(std::move(pointer)), file_(std::move(file)), phase_(phase),
        errors_(errors), resolver_(resolver), single_(single) {}

  // Keys of the object that no field took.
  void ReportUnknown(std::initializer_list<const char*> alsoAllowed = {}) {
    // The reference phase goes over the same JSON again and would report each unknown key twice. A
    // single reader stands for one list element and has no keys of its own to check.
    if (single_ || !value_.is_object() || phase_ != Phase::Values) return;
    for (auto it = value_.begin(); it != value_.end(); ++it) {
      if (used_.count(it.key())) continue;
      bool allowed = false;
      for (const char* a : alsoAllowed) allowed |= it.key() == a;
      if (!allowed) Error(pointer_ + "/" + it.key(), "unknown field \"" + it.key() + "\"");
    }
  }

  // A missing key leaves the field as it was, and so does a value of the wrong type, after its
  // error. The readers below do the same down to Vec3. Take runs in both phases, but the field is
  // written only in the value phase.
  void Field(const char* name, bool& v) override {
    if (auto* j = Take(name); j && Values()) {
      if (j->is_boolean()) v = j->get<bool>();
      else Error(Where(name), "expected true or false, found " + Describe(*j));
    }
  }
  void Field(const char* name, int& v) override {
    if (auto* j = Take(name); j && Values()) {
      // Goes through double so that 3.0 is accepted as 3 while 2.5 is refused. The range is tested
      // before the cast, because casting a double that does not fit an int, such as 3000000000, is
      // undefined.
      double d = j->is_number() ? j->get<double>() : NAN;
      if (!j->is_number() || d != std::floor(d)) Error(Where(name), "expected a whole number, found " + Describe(*j));
      else if (d < INT32_MIN || d > INT32_MAX) Error(Where(name), "number out of range");
      else v = static_cast<int>(d);
    }
  }
  void Field(const char* name, float& v) override {
    if (auto* j = Take(name); j && Values()) {
      if (!j->is_number()) Error(Where(name), "expected a number, found " + Describe(*j));
      else if (auto f = FloatFrom(j->get<double>())) v = *f;
      else Error(Where(name), "number out of range");
    }
  }
  void Field(const char* name, std::string& v) override {
    if (auto* j = Take(name); j && Values()) {
      if (j->is_string()) v = j->get<std::string>();
      else Error(Where(name), "expected a text, found " + Describe(*j));
    }
  }
  void Field(const char* name, Vec2& v) override {
    if (auto* j = Take(name); j && Values()) {
      if (!Numbers(*j, 2, 2)) Error(Where(name), "expected [x, y]");
      else if (!InRange(*j)) Error(Where(name), "number out of range");
      else v = {(*j)[0].get<float>(), (*j)[1].get<float>()};
    }
  }
  void Field(const char* name, Vec3& v) override {
    if (auto* j = Take(name); j && Values()) {
      // Two numbers are enough, but z is then set to 0 whatever the field held: [3, 4] becomes 3,
      // 4, 0.
      if (!Numbers(*j, 2, 3)) Error(Where(name), "expected [x, y] or [x, y, z]");
      else if (!InRange(*j)) Error(Where(name), "number out of range");
      else v = {(*j)[0].get<float>(), (*j)[1].get<float>(), j->size() > 2 ? (*j)[2].get<float>() : 0};
    }
  }
  void Field(const char* name, Color& v) override {
    if (auto* j = Take(name); j && Values()) {
      // A list of the right shape with a number too large for a float gets its own message,
      // instead of being told that it is no colour. In the hex branch below ParseHex has already
      // written the colour, so its body is empty.
      if (Numbers(*j, 3, 4) && !InRange(*j)) {
        Error(Where(name), "number out of range");
      } else if (Numbers(*j, 3, 4)) {
        v = {(*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>(), j->size() > 3 ? (*j)[3].get<float>() : 1};
      } else if (j->is_string() && ParseHex(j->get<std::string>(), v)) {
      } else {
        Error(Where(name), "expected a colour: [r, g, b, a] in 0..1 or \"#rrggbb\" / \"#rrggbbaa\"");
      }
    }
  }
  // The type of the JSON value is judged in the value phase and the path is bound in the reference
  // phase, so each problem is reported once.
  void Field(const char* name, RefField& ref) override {
    const json* j = Take(name);
    if (!j) return;
    if (!j->is_null() && !j->is_string()) {
      if (Values()) Error(Where(name), "expected an object path, found " + Describe(*j));
      return;
    }
    // Readers made for the value phase carry no resolver, since the object a path names may not be
    // built yet.
    if (Values() || !resolver_) return;
    // Both null and an empty text mean "no object" and clear the reference; neither is an error.
    if (j->is_null() || j->get<std::string>().empty()) {
      ref.Bind(nullptr);
      return;
    }
    std::string path = j->get<std::string>();
    GameObject* target = resolver_->Find(path);
    if (!target) {
      Error(Where(name), "no object at \"" + path + "\"");
      return;
    }
    // Bind refuses an object that lacks the type the field asks for, and the message names that
    // type.
    if (!ref.Bind(target))
      Error(Where(name), "\"" + path + "\" has no " + std::string(world_.registry().NameOf(ref.Type())));
  }
  void Field(const char* name, AssetName& a, AssetKind kind) override {
    if (auto* j = Take(name); j && Values()) {
      if (!j->is_string()) {
        Error(Where(name), "expected an asset name, found " + Describe(*j));
        return;
      }
      a.name = j->get<std::string>();
      // An empty name means no asset and is accepted without a lookup.
      if (a.name.empty()) return;
      bool found = false;
      // One existing candidate is enough. The preferred one is used for the message, so a missing
      // asset is reported at the place where it would normally be put.
      for (const auto& f : AssetCandidates(kind, a.name)) found |= world_.content().Exists(f);
      const std::string file = AssetCandidates(kind, a.name).front();
      if (!found) {
        Error(Where(name), std::string("missing ") + KindFolder(kind) + " asset \"" + a.name + "\" (" +
                               world_.content().Where(file) + ")");
        return;
      }
      if (!world_.CheckingContent()) return;
      // The full check opens what it names, so a start never finds a problem it passed.
      std::optional<std::string> problem;
      if (kind == AssetKind::Image && (problem = ImageProblem(world_, file)))
        Error(Where(name), "image \"" + a.name + "\" cannot be drawn (" + world_.content().Where(file) + "): " + *problem);
    }
  }
  void Field(const char* name, AudioClipAsset& a) override {
    if (auto* j = Take(name); j && Values()) {
      if (!j->is_string()) {
        Error(Where(name), "expected a sound name, found " + Describe(*j));
        return;
      }
      a.name = j->get<std::string>();
      // Cleared before loading, so a name that fails to load cannot keep the clip of the name
      // before it.
      a.clip = nullptr;
      if (a.name.empty()) return;
      std::string problem;
      // A content check only asks whether the sound could be used; it sets no clip and adds
      // nothing to the sound cache.
      if (world_.CheckingContent()) {
        if (!SoundReadable(world_, a.name, problem)) Error(Where(name), problem);
        return;
      }
      a.clip = LoadSound(world_, a.name, problem);
      // No clip and no problem together mean a sound that arrives later, which is not an error.
      if (!a.clip && !problem.empty()) Error(Where(name), problem);
    }
  }
  // Stores the position of the text in names: with "left" and "right" allowed, "right" gives 1. A
  // value that is not a text falls through to the same error, which lists the allowed names.
  void EnumField(const char* name, int& v, std::span<const char* const> names) override {
    if (auto* j = Take(name); j && Values()) {
      if (j->is_string())
        for (size_t i = 0; i < names.size(); ++i)
          if (j->get<std::string>() == names[i]) {
            v = static_cast<int>(i);
            return;
          }
      std::string allowed;
      for (const char* n : names) allowed += std::string(allowed.empty() ? "" : ", ") + "\"" + n + "\"";
      Error(Where(name), "expected one of " + allowed);
    }
  }
  void List(const char* name, ListAdapter& list) override {
    const json* j = Take(name);
    if (!j) return;
    if (!j->is_array()) {
      if (Values()) Error(Where(name), "expected a list, found " + Describe(*j));
      return;
    }
    // Sized in the value phase only. The reference phase must find the same count, otherwise an
    // index from the JSON could point past the list, so a list of another size is left alone.
    if (Values()) list.Resize(j->size());
    if (list.Size() != j->size()) return;
    for (size_t i = 0; i < j->size(); ++i) {
      // Each element gets a reader of its own in single mode, where the whole JSON value is the
      // field. Its pointer ends in the index, as in "/points/2".
      JsonReader element(world_, (*j)[i], Where(name) + "/" + std::to_string(i), file_, phase_, errors_, resolver_, true);
      list.VisitElement(element, i);
    }
  }
  void Struct(const char* name, StructAdapter& record) override {
    const json* j = Take(name);
    if (!j) return;
    if (!j->is_object()) {
      if (Values()) Error(Where(name), "expected an object, found " + Describe(*j));
      return;
    }
    // A nested record has its own reader and its own set of used keys, so an unknown key inside it
    // is reported with its full pointer.
    JsonReader inner(world_, *j, Where(name), file_, phase_, errors_, resolver_);
    record.VisitFields(inner);
    inner.ReportUnknown();
  }
  void EventField(const char* name, EventBase& event) override {
    const json* j = Take(name);
    if (!j) return;
    if (Values()) {
      // A key that is present replaces the calls the component came with, even when its value
      // turns out not to be a list.
      event.calls.clear();
      if (!j->is_array()) {
        Error(Where(name), "expected a list of {\"target\": path, \"method\": name}");
        return;
      }
      for (size_t i = 0; i < j->size(); ++i) {
        const json& c = (*j)[i];
        bool withArgument = c.is_object() && c.contains("argument");
        // Presence is tested before each c["..."], because reading a missing key of a const json
        // is undefined. The size test refuses extra keys: exactly 2 without an argument, 3 with
        // one.
        if (!c.is_object() || !c.contains("target") || !c.contains("method") || !c["target"].is_string() ||
            !c["method"].is_string() || c.size() != (withArgument ? 3u : 2u)) {
          Error(Where(name) + "/" + std::to_string(i), "expected {\"target\": path, \"method\": name}");
          continue;
        }
        PersistentCall call{c["target"].get<std::string>(), c["method"].get<std::string>(), std::nullopt, std::nullopt};
        if (withArgument) {
          const json& a = c["argument"];
          // Tested before the conversions below, so get<float> only sees numbers that fit. A value
          // of another shape skips this test and gets the "expected a number or [x, y]" error.
          if ((a.is_number() || Numbers(a, 2, 2)) && !InRange(a)) {
            Error(Where(name) + "/" + std::to_string(i) + "/argument", "number out of range");
            continue;
          }
          if (a.is_number()) {
            call.number = a.get<float>();
          } else if (Numbers(a, 2, 2)) {
            call.point = Vec2{a[0].get<float>(), a[1].get<float>()};
          } else {
            Error(Where(name) + "/" + std::to_string(i) + "/argument", "expected a number or [x, y]");
            continue;
          }
        }
        event.calls.push_back(std::move(call));
      }
      return;
    }
    if (!resolver_) return;
    // Drops earlier bindings, so binding the same event again does not make its calls run twice.
    event.ClearBound();
    for (size_t i = 0; i < event.calls.size(); ++i) {
      const auto& call = event.calls[i];
      std::string where = Where(name) + "/" + std::to_string(i);
      GameObject* target = resolver_->Find(call.target);
      if (!target) {
        Error(where, "no object at \"" + call.target + "\"");
        continue;
      }
      // Two flags, to tell the errors apart: named says that some component has the method, bound
      // that one of its forms fitted the event.
      bool bound = false, named = false;
      // Components are tried in order and the first one that binds wins. One that has the method
      // in a form that does not fit does not end the search.
      for (const auto& c : target->components()) {
        auto methods = MethodsOf(*c);
        auto it = methods.find(call.method);
        if (it == methods.end()) continue;
        named = true;
        if (call.HasArgument()) {
          // The call's fixed argument goes to the method; the event's own argument is dropped.
          MethodEntry fixed;
          // Wraps the method and its fixed value as a call without arguments. The function is
          // captured by copy, because the methods map it comes from lives only for this turn of
          // the loop.
          if (call.point && it->second.withPoint)
            fixed.none = [f = it->second.withPoint, at = *call.point] { f(at); };
          else if (call.number && it->second.withFloat)
            fixed.none = [f = it->second.withFloat, n = *call.number] { f(n); };
          else
            continue;
          if (event.BindCall(fixed)) {
            bound = true;
            break;
          }
          continue;
        }
        if (event.BindCall(it->second)) {
          bound = true;
          break;
        }
      }
      if (!named) Error(where, "\"" + call.target + "\" has no method \"" + call.method + "\"");
      else if (!bound && call.HasArgument())
        Error(where, "method \"" + call.method + "\" does not take " + (call.point ? "a point" : "a number"));
      else if (!bound) Error(where, "method \"" + call.method + "\" does not take this event's argument");
    }
  }

  static std::shared_ptr<const AudioClip> LoadSound(World& world, const std::string& name, std::string& problem);
  static bool SoundReadable(World& world, const std::string& name, std::string& problem);

 private:
  bool Values() const { return phase_ == Phase::Values; }
  // Extends the JSON pointer for error messages: "/objects/0/components/1" with "volume" gives
  // "/objects/0/components/1/volume". A single reader already points at its element and adds
  // nothing.
  std::string Where(const char* name) const { return single_ || !*name ? pointer_ : pointer_ + "/" + name; }
  const json* Take(const char* name) {
    // In single mode, or for an empty name, the whole value is the field. That is how an element
    // [1, 2] of a list reaches the Vec2 reader.
    if (single_ || !*name) return &value_;
    if (!value_.is_object()) return nullptr;
    auto it = value_.find(name);
    if (it == value_.end()) return nullptr;
    // Marked even if the value later proves wrong, so a known key with a bad value is not reported
    // as unknown too.
    used_.insert(name);
    return &*it;
  }
  static bool Numbers(const json& j, size_t min, size_t max) {
    if (!j.is_array() || j.size() < min || j.size() > max) return false;
    for (const auto& e : j)
      if (!e.is_number()) return false;
    return true;
  }
  // Every number of a value (one, or a list's) fits a float: larger ones are refused, never
  // converted.
  static bool InRange(const json& j) {
    // Call it only with a number or a list of numbers. Iterating a text or a boolean in this JSON
    // library yields the value itself, so the recursion would never end; the callers test the
    // shape first.
    if (j.is_number()) return FloatFrom(j.get<double>()).has_value();
    for (const auto& e : j)
      if (!InRange(e)) return false;
    return true;
  }
  static bool ParseHex(const std::string& s, Color& c) {
    // Accepts 7 characters, or 9 with alpha. "#ff8000" gives r = 255/255 = 1, g = 128/255, about
    // 0.502, and b = 0.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    auto hex = [&](size_t at, float& out) {
      unsigned v = 0;
      for (size_t i = at; i < at + 2; ++i) {
        char ch = s[i];
        // 99 marks a character that is no hex digit; the test on the next line turns it into a
        // failure.
        unsigned d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : 99;
        if (d > 15) return false;
        v = v * 16 + d;
      }
      out = v / 255.0f;
      return true;
    };
    // Alpha stays 1 unless a fourth pair is given. Channels are written as they are read, so after
    // a false return the colour may be partly changed.
    c.a = 1;
    return hex(1, c.r) && hex(3, c.g) && hex(5, c.b) && (s.size() == 7 || hex(7, c.a));
  }
  // Only records the problem; reading goes on, so one load can list many mistakes at once.
  void Error(std::string pointer, std::string problem) {
    errors_.push_back({file_, std::move(pointer), std::move(problem)});
  }

  World& world_;
  // A reference, not a copy: the JSON must outlive the reader, as must the error list.
  const json& value_;
  std::string pointer_;
  std::string file_;
  Phase phase_;
  std::vector<ContentError>& errors_;
  const Resolver* resolver_;
  bool single_;
  // Keys that fields asked for and found; ReportUnknown compares the object against it, so it must
  // run after all fields are visited.
  std::set<std::string> used_;
};

// Whether a sound's file is one that comes after the start (World::ArrivesLater).
bool SoundIsLate(const World& world, const std::string& name) {
  for (const auto& file : AssetCandidates(AssetKind::Sound, name))
    if (world.ArrivesLater(file)) return true;
  return false;
}

bool JsonReader::SoundReadable(World& world, const std::string& name, std::string& problem) {
  const Content& content = world.content();
  // A file that comes later is left to the build's check: whether it is here yet depends on
  // the download, and a start must not pass or fail by that.
  if (SoundIsLate(world, name)) return true;
  for (const auto& file : AssetCandidates(AssetKind::Sound, name)) {
    std::string bytes, error;
    // The first candidate that exists decides. If the .ogg is broken, the result is an error even
    // when a good .wav lies beside it, just as LoadSound would choose.
    if (!content.Exists(file)) continue;
    if (!content.Read(file, bytes, &error)) {
      problem = "sound \"" + name + "\" cannot be read (" + content.Where(file) + "): " + error;
      return false;
    }
    if (AudioBytesReadable(bytes, &error)) return true;
    problem = "sound \"" + name + "\" cannot be decoded (" + content.Where(file) + "): " + error;
    return false;
  }
  problem = "missing sounds asset \"" + name + "\" (" + content.Where(AssetCandidates(AssetKind::Sound, name).front()) + ")";
  return false;
}

// Decoded sounds by where they were read from, shared by every world of the process.
std::map<std::string, std::shared_ptr<const AudioClip>>& SoundCache() {
  // Made at first use. The key is the full place from Content::Where, so equal names read from
  // different places do not share a clip.
  static std::map<std::string, std::shared_ptr<const AudioClip>> cache;
  return cache;
}

// Three outcomes: a clip; null with a problem text when the sound is missing or broken; null with
// an empty problem when it is still to arrive. Callers need the text to tell the last two apart.
std::shared_ptr<const AudioClip> JsonReader::LoadSound(World& world, const std::string& name, std::string& problem) {
  auto& cache = SoundCache();
  const Content& content = world.content();
  for (const auto& file : AssetCandidates(AssetKind::Sound, name)) {
    std::string where = content.Where(file);
    // The cache is asked before the content. A cached clip may have been put in undecoded by a
    // world that defers decoding, so a world that does not defer decodes it here before use.
    if (auto it = cache.find(where); it != cache.end()) {
      // Decoded later only where the front end decodes what it defers.
      if (world.audio.deferDecoding)
        world.audio.NoteDeferred(it->second);
      else
        it->second->Decode();
      return it->second;
    }
    std::string bytes, error;
    if (!content.Exists(file)) continue;
    if (!content.Read(file, bytes, &error)) {
      problem = "sound \"" + name + "\" cannot be read (" + where + "): " + error;
      return nullptr;
    }
    // Bytes that do not decode are not noticed on this path, since the clip is handed out before
    // anything looks inside it.
    if (world.audio.deferDecoding) {
      // Read now (the content's reader belongs to this thread), decoded after the first frame.
      auto clip = AudioClip::Deferred(std::filesystem::path(file).stem().string(), where, std::move(bytes));
      world.audio.NoteDeferred(clip);
      cache[where] = clip;
      return clip;
    }
    auto clip = LoadAudioClip(std::filesystem::path(file).stem().string(), bytes, &error);
    // A failure is not cached, so the next request reads the file again.
    if (!clip) {
      problem = "sound \"" + name + "\" cannot be decoded (" + where + "): " + error;
      return nullptr;
    }
    cache[where] = clip;
    return clip;
  }
  // Not here yet, but on its way: silence for now, no problem, and nothing kept, so the next
  // call looks again.
  if (SoundIsLate(world, name)) {
    problem.clear();
    return nullptr;
  }
  problem = "missing sounds asset \"" + name + "\" (" + content.Where(AssetCandidates(AssetKind::Sound, name).front()) + ")";
  return nullptr;
}

// Writes fields as JSON.
class JsonWriter final : public FieldVisitor {
 public:
  explicit JsonWriter(json& out, bool single = false) : out_(out), single_(single) {}
  void Field(const char* n, bool& v) override { Put(n, v); }
  void Field(const char* n, int& v) override { Put(n, v); }
  // JSON has no way to write infinity or NaN, so null stands for them.
  void Field(const char* n, float& v) override { Put(n, std::isfinite(v) ? json(v) : json(nullptr)); }
  void Field(const char* n, std::string& v) override { Put(n, v); }
  void Field(const char* n, Vec2& v) override { Put(n, json::array({v.x, v.y})); }
  void Field(const char* n, Vec3& v) override { Put(n, json::array({v.x, v.y, v.z})); }
  void Field(const char* n, Color& v) override { Put(n, json::array({v.r, v.g, v.b, v.a})); }
  void Field(const char* n, RefField& r) override {
    // An object is written as its path, the same form the reader takes; no object becomes null.
    GameObject* o = r.Object();
    Put(n, o ? json(o->Path()) : json(nullptr));
  }
  void Field(const char* n, AssetName& a, AssetKind) override { Put(n, a.name); }
  void Field(const char* n, AudioClipAsset& a) override { Put(n, a.name); }
  void EnumField(const char* n, int& v, std::span<const char* const> names) override {
    // An index outside the names is written as the bare number, so a dump still shows the odd
    // value and nothing is read past the list.
    Put(n, v >= 0 && v < static_cast<int>(names.size()) ? json(names[static_cast<size_t>(v)]) : json(v));
  }
  void List(const char* n, ListAdapter& list) override {
    json arr = json::array();
    for (size_t i = 0; i < list.Size(); ++i) {
      json e;
      // Mirrors the reader: in single mode whatever the element writes becomes the whole JSON
      // value, with no key around it.
      JsonWriter w(e, true);
      list.VisitElement(w, i);
      arr.push_back(e);
    }
    Put(n, arr);
  }
  void Struct(const char* n, StructAdapter& record) override {
    json o = json::object();
    JsonWriter w(o);
    record.VisitFields(w);
    Put(n, o);
  }
  void EventField(const char* n, EventBase& event) override {
    json arr = json::array();
    // Writes the calls as stored, by path and method name, whether or not they are bound. The
    // shape is the one JsonReader::EventField accepts, which Clone depends on.
    for (const auto& c : event.calls) {
      json call = {{"target", c.target}, {"method", c.method}};
      if (c.point) call["argument"] = json::array({c.point->x, c.point->y});
      if (c.number) call["argument"] = *c.number;
      arr.push_back(call);
    }
    Put(n, arr);
  }

 private:
  void Put(const char* n, json v) {
    if (single_ || !*n) out_ = std::move(v);
    else out_[n] = std::move(v);
  }
  json& out_;
  bool single_;
};

// Components announce their methods in the same Fields call as their fields; this visitor keeps
// the methods.
class MethodCollector final : public NullFieldVisitor {
 public:
  std::map<std::string, MethodEntry> methods;
  // One name may be announced in several forms. Each form fills its own slot of the same entry, so
  // a later one adds to the earlier ones instead of replacing them.
  void Method(const char* name, std::function<void()> fn) override { methods[name].none = std::move(fn); }
  void MethodFloat(const char* name, std::function<void(float)> fn) override { methods[name].withFloat = std::move(fn); }
  void MethodBool(const char* name, std::function<void(bool)> fn) override { methods[name].withBool = std::move(fn); }
  void MethodPoint(const char* name, std::function<void(Vec2)> fn) override { methods[name].withPoint = std::move(fn); }
};

// Collects reference targets of a component in visiting order, or binds them in that order.
class RefCopier final : public NullFieldVisitor {
 public:
  // Filled while collecting and read back by position while binding. Both walks must therefore
  // meet the same references in the same order, which holds for two components of one type with
  // equally long lists.
  std::vector<GameObject*> targets;
  const std::map<const GameObject*, GameObject*>* remap = nullptr;  // binding when set
  size_t next = 0;
  using NullFieldVisitor::Field;
  void Field(const char*, RefField& r) override {
    if (!remap) {
      targets.push_back(r.Object());
      return;
    }
    // A target inside the copied tree is swapped for its copy. One outside has no entry in the map
    // and is bound as it is, and running out of targets binds null.
    GameObject* t = next < targets.size() ? targets[next++] : nullptr;
    if (auto it = remap->find(t); it != remap->end()) t = it->second;
    r.Bind(t);
  }
  // Lists and records are entered too, so references nested in them take their place in the order.
  void List(const char*, ListAdapter& list) override {
    for (size_t i = 0; i < list.Size(); ++i) list.VisitElement(*this, i);
  }
  void Struct(const char*, StructAdapter& record) override { record.VisitFields(*this); }
};

struct Built {
  GameObject* object;
  // Points into the parsed document, which must stay alive and unchanged until the reference pass
  // is over.
  const json* source;
  std::string pointer;
  std::vector<std::pair<Component*, std::string>> components;  // with their pointers
};

// Builds one object, then its children, and appends to built with a parent ahead of its children.
// Most errors do not stop it: an object without a name is still created, so mistakes further down
// are found in the same run.
void BuildObject(World& world, const json& j, const std::string& pointer, GameObject* parent, const std::string& file,
                 std::vector<ContentError>& errors, std::vector<Built>& built, int depth = 1) {
  auto error = [&](const std::string& where, const std::string& what) { errors.push_back({file, where, what}); };
  if (!j.is_object()) {
    error(pointer, "expected an object");
    return;
  }
  if (depth > kMostSceneDepth) {
    // Objects are built, drawn and destroyed by walking down their children: a tree this deep
    // would run the walk out of stack.
    error(pointer, "objects nested more than " + std::to_string(kMostSceneDepth) + " levels deep");
    return;
  }
  std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
  if (name.empty()) error(pointer + "/name", "every object needs a name");
  if (name.find('/') != std::string::npos) error(pointer + "/name", "an object name cannot contain '/'");
  GameObject* o = world.CreateObject(name, parent);
  Built b{o, &j, pointer, {}};

  // The object's own keys go through the same reader as component fields.
  JsonReader reader(world, j, pointer, file, JsonReader::Phase::Values, errors, nullptr);
  // The name is already known; reading it again marks the key as used, so it is not reported as
  // unknown, and reports a name that is not a text.
  std::string dummyName = name;
  bool active = true, keepAlive = false;
  Vec3 position, scale{1, 1, 1};
  float rotationY = 0;
  reader.Field("name", dummyName);
  reader.Field("active", active);
  reader.Field("position", position);
  reader.Field("rotationY", rotationY);
  reader.Field("scale", scale);
  reader.Field("keepAlive", keepAlive);
  // These two keys are handled by hand below, so the reader must be told that they are allowed.
  reader.ReportUnknown({"components", "children"});
  o->transform().localPosition = position;
  o->transform().localRotationY = rotationY;
  o->transform().localScale = scale;
  o->SetActive(active);
  // Only a root can be kept alive; on a child the key is read but changes nothing.
  if (keepAlive && !parent) world.KeepAlive(o);

  if (j.contains("components")) {
    const json& list = j["components"];
    if (!list.is_array()) error(pointer + "/components", "expected a list");
    for (size_t i = 0; list.is_array() && i < list.size(); ++i) {
      std::string cp = pointer + "/components/" + std::to_string(i);
      const json& cj = list[i];
      if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
        error(cp, "a component needs a \"type\"");
        continue;
      }
      std::string type = cj["type"].get<std::string>();
      // Tested first, so AddComponent is only asked for registered types. A refused entry is left
      // out of b.components, and positions there can then differ from those in the JSON list.
      if (!world.registry().Find(type)) {
        error(cp + "/type", "unknown component type \"" + type + "\"");
        continue;
      }
      Component* c = o->AddComponent(type);
      JsonReader fields(world, cj, cp, file, JsonReader::Phase::Values, errors, nullptr);
      c->Fields(fields);
      // "type" chose the component and is not one of its fields.
      fields.ReportUnknown({"type"});
      b.components.emplace_back(c, cp);
    }
  }
  // Stored after the components, because push_back copies the entry, and before the children, so
  // parents come first.
  built.push_back(b);
  if (j.contains("children")) {
    const json& list = j["children"];
    if (!list.is_array()) error(pointer + "/children", "expected a list");
    for (size_t i = 0; list.is_array() && i < list.size(); ++i)
      BuildObject(world, list[i], pointer + "/children/" + std::to_string(i), o, file, errors, built, depth + 1);
  }
}

}  // namespace

bool SoundAssetReadable(World& world, const std::string& name, std::string& problem) {
  return JsonReader::SoundReadable(world, name, problem);
}

std::string DescribeJsonValue(const json& v) {
  switch (v.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "true/false";
    case json::value_t::string:
      return "a text";
    case json::value_t::array:
      return "a list";
    case json::value_t::object:
      return "an object";
    // Covers the library's three number types: signed, unsigned and floating point.
    default:
      return "a number";
  }
}

std::shared_ptr<const AudioClip> LoadSoundAsset(World& world, const std::string& name, std::string& problem) {
  return JsonReader::LoadSound(world, name, problem);
}

bool SoundAssetArrivesLater(const World& world, const std::string& name) { return SoundIsLate(world, name); }

std::vector<ContentError> ReadRecord(World& world, const json& value, const std::string& file,
                                     const std::string& pointer, StructAdapter& record) {
  std::vector<ContentError> errors;
  // The pointer to a document's root is the empty text; "/" is shown instead, so the message has
  // something to point with.
  if (!value.is_object()) return {{file, pointer.empty() ? "/" : pointer, "expected an object"}};
  // Only the value phase runs, with no resolver, so object references in a record are checked for
  // type but not bound.
  JsonReader reader(world, value, pointer, file, JsonReader::Phase::Values, errors, nullptr);
  record.VisitFields(reader);
  reader.ReportUnknown();
  return errors;
}

std::vector<ContentError> ReadRecordFile(World& world, const std::string& file, StructAdapter& record) {
  std::string text, where = world.content().Where(file);
  std::string why;
  if (!world.content().Read(file, text, &why)) return {{where, "/", "the file cannot be read (" + why + ")"}};
  // With exceptions switched off, broken text gives a discarded value, which must be tested before
  // any other use.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) return {{where, "/", "not valid JSON"}};
  return ReadRecord(world, doc, where, "", record);
}

std::map<std::string, MethodEntry> MethodsOf(Component& component) {
  MethodCollector collector;
  component.Fields(collector);
  // A member of a local variable is not moved by a plain return; without std::move the map would
  // be copied.
  return std::move(collector.methods);
}

// On success it returns an empty list and appends the new components to created. Awake is not
// called here, so that is left to the caller. On failure created stays as it was.
std::vector<ContentError> SceneLoader::Load(World& world, const std::string& file, std::vector<Component*>& created) {
  std::vector<ContentError> errors;
  std::string fileName = world.content().Where(file);
  std::string text;
  std::string why;
  if (!world.content().Read(file, text, &why))
    return {{fileName, "/", "the scene file cannot be read (" + why + ")"}};
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) return {{fileName, "/", "not valid JSON"}};
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
    return {{fileName, "/objects", "expected a list of objects"}};
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "objects") errors.push_back({fileName, "/" + it.key(), "unknown field \"" + it.key() + "\""});

  // Raised only after the early returns above, so each raise meets its lowering. It is a count, so
  // a raise inside another build does not end the outer one.
  ++world.building_;
  std::vector<Built> built;
  const json& objects = doc["objects"];
  for (size_t i = 0; i < objects.size(); ++i)
    BuildObject(world, objects[i], "/objects/" + std::to_string(i), nullptr, fileName, errors, built);

  // Made only after all objects are built, so a path may name an object that stands later in the
  // scene.
  std::vector<GameObject*> roots;
  for (const auto& b : built)
    if (!b.object->parent()) roots.push_back(b.object);
  Resolver resolver{world, roots};
  for (const auto& b : built)
    for (const auto& [c, pointer] : b.components) {
      // Takes the place in the JSON list from the end of the pointer: "/objects/0/components/2"
      // gives 2. The place in b.components would not do, because refused components are missing
      // there.
      const json& cj = (*b.source)["components"][std::stoul(pointer.substr(pointer.rfind('/') + 1))];
      JsonReader refs(world, cj, pointer, fileName, JsonReader::Phase::References, errors, &resolver);
      c->Fields(refs);
    }
  --world.building_;

  // Component checks once the whole scene is built and bound.
  if (errors.empty())
    for (const auto& b : built)
      for (const auto& [c, pointer] : b.components)
        c->CheckContent([&, pointer = pointer](const std::string& path, const std::string& problem) {
          errors.push_back({fileName, pointer + path, problem});
        });

  // Destroying the roots takes their children along. The count is raised again for this, as it was
  // while they were built.
  if (!errors.empty()) {
    ++world.building_;
    for (GameObject* r : roots) world.DestroyNow(r);
    --world.building_;
    return errors;
  }
  // Handed over in build order: a parent's components before those of its children.
  for (const auto& b : built)
    for (const auto& [c, pointer] : b.components) created.push_back(c);
  return {};
}

std::vector<ContentError> SceneLoader::Check(World& world, const std::string& file) {
  std::vector<Component*> created;
  // Relies on the world adding new objects at the end of its list: whatever stands from this index
  // on was made by the load. After a failed load, Load has already removed its own.
  size_t before = world.objects_.size();
  auto errors = Load(world, file, created);
  // Everything the load made (kept-alive objects included) goes again, with no lifecycle calls.
  std::vector<GameObject*> made;
  for (size_t i = before; i < world.objects_.size(); ++i)
    if (!world.objects_[i]->parent()) made.push_back(world.objects_[i].get());
  ++world.building_;
  for (GameObject* r : made) world.DestroyNow(r);
  --world.building_;
  return errors;
}

// Copies in two passes, like a load: first the whole tree with its plain values, then references
// and events, because a reference may lead to an object copied later.
GameObject* SceneLoader::Clone(World& world, GameObject* original, GameObject* parent) {
  std::map<const GameObject*, GameObject*> remap;
  std::vector<std::pair<Component*, Component*>> pairs;
  ++world.building_;
  std::function<GameObject*(GameObject*, GameObject*)> copy = [&](GameObject* from, GameObject* to) {
    GameObject* o = world.CreateObject(from->name(), to);
    remap[from] = o;
    o->transform().localPosition = from->transform().localPosition;
    o->transform().localRotationY = from->transform().localRotationY;
    o->transform().localScale = from->transform().localScale;
    o->SetActive(from->activeSelf());
    for (const auto& c : from->components()) {
      if (c->destroyed_) continue;
      Component* n = o->AddComponent(c->TypeName());
      if (!n) continue;
      // Plain values travel through JSON: dumped from the original and read into the copy.
      // Anything JsonWriter puts out must therefore be readable by JsonReader. An error is logged
      // and the copy goes on.
      json fields = DumpFields(*c);
      std::vector<ContentError> errors;
      JsonReader reader(world, fields, "/", "(copy of " + from->Path() + ")", JsonReader::Phase::Values, errors, nullptr);
      n->Fields(reader);
      for (const auto& e : errors) Log::Error(e.Text());
      pairs.emplace_back(c.get(), n);
    }
    for (GameObject* child : from->children())
      if (!child->IsDestroyed()) copy(child, o);
    return o;
  };
  GameObject* root = copy(original, parent);
  std::vector<Component*> created;
  for (auto& [from, to] : pairs) {
    // The first walk collects the original's targets, the second binds them to the copy. A lamp
    // that refers to its own child "bulb" ends up with the copied bulb, while a reference outside
    // the tree stays shared.
    RefCopier collect;
    from->Fields(collect);
    RefCopier bind;
    bind.targets = std::move(collect.targets);
    bind.remap = &remap;
    to->Fields(bind);
    // Event calls name objects by path; they bind as the original's did.
    std::vector<ContentError> errors;
    std::vector<GameObject*> roots = world.Roots();
    Resolver resolver{world, roots};
    json fields = DumpFields(*from);
    // References were bound above; only the events are read here.
    JsonReader events(world, fields, "/", "(copy)", JsonReader::Phase::References, errors, &resolver);
    // Lets only event fields through to the reader. If it saw the reference fields too, it would
    // bind them by path again and undo the swap to the copies.
    struct EventsOnly final : NullFieldVisitor {
      JsonReader& r;
      explicit EventsOnly(JsonReader& reader) : r(reader) {}
      void EventField(const char* n, EventBase& e) override { r.EventField(n, e); }
    } eventsOnly(events);
    to->Fields(eventsOnly);
    created.push_back(to);
  }
  --world.building_;
  // Called for all copied components together, after every reference and event is bound and the
  // build count is lowered, so Awake can use other parts of the copy.
  world.CallAwake(created);
  return root;
}

json SceneLoader::DumpFields(Component& component) {
  json out = json::object();
  JsonWriter writer(out);
  component.Fields(writer);
  return out;
}

json SceneLoader::DumpObjects(const World& world) {
  std::function<json(GameObject*)> dump = [&](GameObject* o) {
    json j;
    j["name"] = o->name();
    j["active"] = o->activeSelf();
    Vec3 p = o->transform().localPosition;
    j["position"] = json::array({p.x, p.y, p.z});
    j["rotationY"] = o->transform().localRotationY;
    json comps = json::array();
    for (const auto& c : o->components()) {
      json cj = DumpFields(*c);
      // Added after the fields, because DumpFields returns only what the component itself lists.
      cj["type"] = c->TypeName();
      comps.push_back(cj);
    }
    j["components"] = comps;
    json children = json::array();
    for (GameObject* c : o->children()) children.push_back(dump(c));
    // A childless object gets no "children" key at all.
    if (!children.empty()) j["children"] = children;
    return j;
  };
  json scenes = json::array();
  auto add = [&](const std::string& name, int handle) {
    json s;
    s["name"] = name;
    json objs = json::array();
    for (GameObject* r : world.Roots(handle)) objs.push_back(dump(r));
    s["objects"] = objs;
    scenes.push_back(s);
  };
  for (const auto& s : world.LoadedScenes()) add(s.name, s.handle);
  // Roots under handle 0 belong to no loaded scene; they are shown as a group of their own, and
  // only when there are some.
  if (!world.Roots(0).empty()) add("(kept alive)", 0);
  return scenes;
}

size_t CachedSoundCount() { return SoundCache().size(); }

// Returns how many clips were dropped. Run it after an old scene's objects are gone, since a clip
// still set on one of their components counts as in use.
size_t ReleaseUnusedSounds() {
  // A clip held only by the cache is neither playing nor set on any component.
  return std::erase_if(SoundCache(), [](const auto& e) { return e.second.use_count() == 1; });
}

}  // namespace engine
