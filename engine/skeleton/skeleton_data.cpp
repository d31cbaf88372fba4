/*
 * Turns skeleton JSON into read-only data that the whole process shares. A load by name looks in a
 * mutex-guarded cache first, then reads and parses the file, and remembers either the result or
 * the problems found. The parser replaces names with list indices as it goes, so bones are read
 * before slots, slots before their attachments, and all of these before the animations that refer
 * to them. It carries on after a problem to collect more, but a single one makes the result null.
 */
#include "engine/skeleton/skeleton_data.h"

#include "engine/world.h"

#include "engine/scene_loader.h"

#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/image_header.h"
#include "engine/log.h"
#include "engine/number_parse.h"

namespace engine {

using json = nlohmann::json;

// The pointer leads into this slot's own map, so it is valid only while the skeleton data is
// alive. Whoever keeps one must also hold the shared data.
const AttachmentData* SlotData::FindAttachment(std::string_view attachmentName) const {
  auto it = attachments.find(attachmentName);
  return it == attachments.end() ? nullptr : &it->second;
}

// While a file is being parsed this sees only the bones added so far. The checks for duplicate
// names and for parents rely on that.
int SkeletonData::FindBone(std::string_view name) const {
  for (size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == name) return static_cast<int>(i);
  return -1;
}

int SkeletonData::FindSlot(std::string_view name) const {
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i].name == name) return static_cast<int>(i);
  return -1;
}

// Points into `animations`, so it must not be kept across a change to that list. Once the data is
// shared it is const and the pointer holds as long as the data does.
const AnimationData* SkeletonData::FindAnimation(std::string_view name) const {
  for (const auto& a : animations)
    if (a.name == name) return &a;
  return nullptr;
}

namespace {

std::string Describe(const json& v) { return DescribeJsonValue(v); }

// A JSON pointer step; '~' and '/' in keys are escaped as the pointer syntax requires.
std::string Step(const std::string& base, std::string_view key) {
  // Works one character at a time, so the '~' of an escape just written is not escaped again: base
  // "/slots" with key "a~/b" gives "/slots/a~0~1b".
  std::string out = base + "/";
  for (char c : key) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
  return out;
}

std::string Step(const std::string& base, size_t index) { return base + "/" + std::to_string(index); }

// Two digits make one channel: "#ff8000" gives r = 255/255 = 1, g = 128/255 = about 0.502, b = 0,
// and alpha stays 1 because only the nine-character form has alpha digits. On false, `c` may
// already be partly written.
bool ParseHex(const std::string& s, Color& c) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  auto hex = [&](size_t at, float& out) {
    unsigned v = 0;
    for (size_t i = at; i < at + 2; ++i) {
      char ch = s[i];
      // 99 marks a character that is no hex digit; anything above 15 would be refused the same
      // way.
      unsigned d = ch >= '0' && ch <= '9'   ? ch - '0'
                   : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                   : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                            : 99;
      if (d > 15) return false;
      v = v * 16 + d;
    }
    out = static_cast<float>(v) / 255.0f;
    return true;
  };
  c.a = 1;
  return hex(1, c.r) && hex(3, c.g) && hex(5, c.b) && (s.size() == 7 || hex(7, c.a));
}

// Reads one document into a SkeletonData, collecting every problem rather than stopping at the
// first, so an author sees the whole list at once.
class Parser {
 public:
  Parser(std::string file, std::vector<std::string>& errors) : file_(std::move(file)), errors_(errors) {}

  // True only when no problem was found. On false `out` may be half filled and must be dropped.
  // The order of the steps matters, since each one looks up names that earlier ones stored.
  bool Parse(const json& root, SkeletonData& out) {
    out.file = file_;
    if (!root.is_object()) {
      Error("/", "expected an object, found " + Describe(root));
      return false;
    }
    if (!WithinLimits(root)) return false;
    CheckKeys(root, "", {"bones", "slots", "attachments", "animations"});
    ParseBones(root, out);
    ParseSlots(root, out);
    ParseAttachments(root, out);
    // Slots are read before their attachments exist, so the attachment a slot shows at first can
    // be checked only now.
    CheckSetupAttachments(out);
    ParseAnimations(root, out);
    return count_ == 0;
  }

 private:
  void Error(const std::string& pointer, const std::string& problem) {
    errors_.push_back(file_ + ": " + (pointer.empty() ? "/" : pointer) + ": " + problem);
    ++count_;
  }

  // The sizes of the lists, before anything is built from them: a skeleton past the limits is
  // refused whole (finding bones by name is linear, so a huge one would also take minutes).
  bool WithinLimits(const json& root) {
    int before = count_;
    // The limit itself is still allowed; only a count above it is an error.
    auto limit = [&](const std::string& at, const char* what, size_t count, size_t most) {
      if (count > most) Error(at, StrFormat("%zu %s, more than the %zu a skeleton may have", count, what, most));
    };
    // A list of the wrong kind counts as 0 here. The step that reads it later reports the wrong
    // kind, so this pass stays silent about it.
    auto size = [](const json& j, const char* key) -> size_t {
      auto it = j.find(key);
      return it != j.end() && (it->is_array() || it->is_object()) ? it->size() : 0;
    };
    limit("/bones", "bones", size(root, "bones"), SkeletonLimits::kBones);
    limit("/slots", "slots", size(root, "slots"), SkeletonLimits::kSlots);
    // Attachments are counted over all slots together: 3 slots with 4 each make 12 against the
    // limit. Points are limited for each attachment on its own.
    size_t attachments = 0;
    if (auto all = root.find("attachments"); all != root.end() && all->is_object())
      for (auto it = all->begin(); it != all->end(); ++it) {
        if (!it->is_object()) continue;
        attachments += it->size();
        for (auto a = it->begin(); a != it->end(); ++a)
          if (a->is_object())
            limit(Step(Step(Step("/attachments", it.key()), a.key()), "points"), "points", size(*a, "points"),
                  SkeletonLimits::kPolygonPoints);
      }
    limit("/attachments", "attachments", attachments, SkeletonLimits::kAttachments);
    limit("/animations", "animations", size(root, "animations"), SkeletonLimits::kAnimations);
    // Keys are also summed over the whole file: two animations, each with a 5-key "rotate" and a
    // 3-key "color", make 16.
    size_t keys = 0;
    if (auto all = root.find("animations"); all != root.end() && all->is_object())
      for (const auto& anim : *all)
        for (const char* group : {"bones", "slots"})
          if (anim.is_object())
            if (auto g = anim.find(group); g != anim.end() && g->is_object())
              for (const auto& target : *g)
                if (target.is_object())
                  for (const auto& timeline : target) keys += timeline.is_array() ? timeline.size() : 0;
    limit("/animations", "keys", keys, SkeletonLimits::kKeys);
    return count_ == before;
  }

  // Catches misspelt fields, which would otherwise be ignored and leave a default in place.
  // Reading goes on afterwards, so the other fields are still checked.
  void CheckKeys(const json& obj, const std::string& at, std::initializer_list<std::string_view> allowed) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
      bool known = false;
      for (auto a : allowed) known = known || a == it.key();
      if (!known) Error(Step(at, it.key()), "unknown field");
    }
  }

  // The member `key` of `obj` if present and of the wanted kind; otherwise null (and an error
  // when present with the wrong kind).
  const json* Member(const json& obj, const std::string& at, const char* key, json::value_t kind, const char* what) {
    auto it = obj.find(key);
    if (it == obj.end()) return nullptr;
    // The JSON library keeps integers and floating-point numbers as different types. Here
    // number_float stands for any number; an exact comparison would refuse "x": 3 and accept only
    // 3.0.
    bool ok = kind == json::value_t::number_float ? it->is_number() : it->type() == kind;
    if (!ok) {
      Error(Step(at, key), std::string("expected ") + what + ", found " + Describe(*it));
      return nullptr;
    }
    return &*it;
  }
  const json* Object(const json& obj, const std::string& at, const char* key) {
    return Member(obj, at, key, json::value_t::object, "an object");
  }
  const json* Array(const json& obj, const std::string& at, const char* key) {
    return Member(obj, at, key, json::value_t::array, "a list");
  }
  // The fallback is returned both for an absent field, which is fine, and for a bad one, which has
  // been reported by then. Callers need not tell the two apart.
  float Number(const json& obj, const std::string& at, const char* key, float fallback) {
    const json* j = Member(obj, at, key, json::value_t::number_float, "a number");
    return j ? Real(*j, Step(at, key), fallback) : fallback;
  }
  // A number that fits a float; a larger one is refused, never converted.
  float Real(const json& j, const std::string& at, float fallback) {
    if (auto f = FloatFrom(j.get<double>())) return *f;
    Error(at, "number out of range");
    return fallback;
  }
  // A required number; reports a missing one.
  float Required(const json& obj, const std::string& at, const char* key) {
    // Number gives 0 for an absent field without a word, so the missing field is reported here and
    // only once. A value of the wrong kind is left for Number to report.
    if (!obj.contains(key)) Error(Step(at, key), "missing");
    return Number(obj, at, key, 0);
  }
  // Empty for an absent field and for one of the wrong kind alike. Callers that require the field
  // test `contains` to report only absence, as the wrong kind already has its error.
  std::optional<std::string> String(const json& obj, const std::string& at, const char* key) {
    const json* j = Member(obj, at, key, json::value_t::string, "a text");
    if (!j) return std::nullopt;
    return j->get<std::string>();
  }
  Color ColorValue(const json& obj, const std::string& at, const char* key) {
    Color c;
    auto it = obj.find(key);
    if (it == obj.end()) return c;
    // A list of any other length, or with an entry that is no number, falls through to the error
    // below. With three numbers alpha is 1, so [1, 0.5, 0] is opaque.
    if (it->is_array() && (it->size() == 3 || it->size() == 4) &&
        std::all_of(it->begin(), it->end(), [](const json& e) { return e.is_number(); })) {
      const std::string cat = Step(at, key);
      return {Real((*it)[0], cat, 0), Real((*it)[1], cat, 0), Real((*it)[2], cat, 0),
              it->size() > 3 ? Real((*it)[3], cat, 1) : 1.0f};
    }
    if (it->is_string() && ParseHex(it->get<std::string>(), c)) return c;
    Error(Step(at, key), "expected a colour: [r, g, b, a] in 0..1 or \"#rrggbb\" / \"#rrggbbaa\"");
    // A fresh colour rather than `c`: for "#ff80zz" ParseHex has already stored red and green
    // before it meets the bad digit.
    return Color{};
  }
  // Empty only when the shape is wrong. A coordinate out of range is reported and becomes 0, and
  // the point is still returned.
  std::optional<Vec2> Point(const json& j, const std::string& at) {
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number())
      return Vec2{Real(j[0], at, 0), Real(j[1], at, 0)};
    Error(at, "expected a point [x, y], found " + Describe(j));
    return std::nullopt;
  }
  // An object entry of a list, or an error.
  bool IsObject(const json& j, const std::string& at) {
    if (j.is_object()) return true;
    Error(at, "expected an object, found " + Describe(j));
    return false;
  }

  void ParseBones(const json& root, SkeletonData& out) {
    const json* bones = Array(root, "", "bones");
    if (!bones) {
      // Array also returns null for the wrong kind, with its own error, so only absence is left to
      // report. Bones are the one required list; slots, attachments and animations may be left
      // out.
      if (!root.contains("bones")) Error("/bones", "missing");
      return;
    }
    for (size_t i = 0; i < bones->size(); ++i) {
      const json& b = (*bones)[i];
      std::string at = Step("/bones", i);
      if (!IsObject(b, at)) continue;
      CheckKeys(b, at, {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY", "length"});
      BoneData bone;
      // The name is checked before this bone is added, so it cannot clash with itself.
      bone.name = Name(b, at, "bone", [&](const std::string& n) { return out.FindBone(n) >= 0; });
      // A bone that names itself or a later one is not found, because `out.bones` holds only
      // earlier ones. Every accepted parent index is therefore lower than the bone's own, and no
      // cycle can form.
      if (auto parent = String(b, at, "parent")) {
        bone.parent = out.FindBone(*parent);
        // Parents must come first so one pass in list order poses the whole hierarchy.
        if (bone.parent < 0) Error(Step(at, "parent"), "\"" + *parent + "\" is not a bone listed before this one");
      }
      bone.x = Number(b, at, "x", 0);
      bone.y = Number(b, at, "y", 0);
      bone.rotation = Number(b, at, "rotation", 0);
      bone.scaleX = Number(b, at, "scaleX", 1);
      bone.scaleY = Number(b, at, "scaleY", 1);
      bone.length = Number(b, at, "length", 0);
      // Added even when one of its fields was wrong, so that slots and animations naming this bone
      // do not raise further errors.
      out.bones.push_back(std::move(bone));
    }
  }

  // A required, unique, non-empty "name".
  template <class Taken>
  std::string Name(const json& obj, const std::string& at, const char* what, Taken taken) {
    // An empty or duplicate name is reported but still returned, and the caller keeps its entry.
    // Lookups by a duplicated name then find the first one.
    auto name = String(obj, at, "name");
    if (!name) {
      if (!obj.contains("name")) Error(Step(at, "name"), "missing");
      return {};
    }
    if (name->empty()) {
      Error(Step(at, "name"), "must not be empty");
    } else if (taken(*name)) {
      Error(Step(at, "name"), std::string("another ") + what + " is already named \"" + *name + "\"");
    }
    return *name;
  }

  void ParseSlots(const json& root, SkeletonData& out) {
    const json* slots = Array(root, "", "slots");
    if (!slots) return;
    for (size_t i = 0; i < slots->size(); ++i) {
      const json& s = (*slots)[i];
      std::string at = Step("/slots", i);
      if (!IsObject(s, at)) continue;
      CheckKeys(s, at, {"name", "bone", "attachment", "color"});
      SlotData slot;
      slot.name = Name(s, at, "slot", [&](const std::string& n) { return out.FindSlot(n) >= 0; });
      if (auto bone = String(s, at, "bone")) {
        slot.bone = out.FindBone(*bone);
        if (slot.bone < 0) Error(Step(at, "bone"), "no bone is named \"" + *bone + "\"");
      } else if (!s.contains("bone")) {
        Error(Step(at, "bone"), "missing");
      }
      auto a = s.find("attachment");
      // null means the same as leaving the field out: the slot starts with nothing shown. It must
      // be sorted out here, since String would report null as the wrong kind.
      if (a != s.end() && !a->is_null()) {
        if (auto name = String(s, at, "attachment")) slot.attachment = *name;
      }
      slot.color = ColorValue(s, at, "color");
      // The position in this list is the slot's index in the timelines and its place in the draw
      // order, so the order of the file has to be kept.
      out.slots.push_back(std::move(slot));
    }
  }

  void ParseAttachments(const json& root, SkeletonData& out) {
    const json* all = Object(root, "", "attachments");
    if (!all) return;
    for (auto it = all->begin(); it != all->end(); ++it) {
      std::string at = Step("/attachments", it.key());
      // The JSON groups attachments by slot name, so the same attachment name may appear under
      // several slots without a clash.
      int slot = out.FindSlot(it.key());
      if (slot < 0) {
        Error(at, "no slot is named \"" + it.key() + "\"");
        continue;
      }
      if (!IsObject(*it, at)) continue;
      for (auto a = it->begin(); a != it->end(); ++a) {
        std::string aat = Step(at, a.key());
        if (!IsObject(*a, aat)) continue;
        AttachmentData attachment;
        attachment.name = a.key();
        // An attachment with a problem is not stored, so a slot or key that names it is reported
        // as well.
        if (ParseAttachment(*a, aat, attachment)) out.slots[slot].attachments.emplace(a.key(), std::move(attachment));
      }
    }
  }

  // Fields shared by the types are read first, then the type decides which others are allowed and
  // required. The result covers this attachment alone: earlier errors are in `before` and do not
  // count against it.
  bool ParseAttachment(const json& a, const std::string& at, AttachmentData& out) {
    std::string type = String(a, at, "type").value_or("image");
    int before = count_;
    out.offset = {Number(a, at, "x", 0), Number(a, at, "y", 0)};
    out.rotation = Number(a, at, "rotation", 0);
    out.color = ColorValue(a, at, "color");
    // Without a pivot the default of AttachmentData stays. A polygon may not have one: its list of
    // allowed fields leaves "pivot" out, so it is reported there as unknown.
    if (auto p = a.find("pivot"); p != a.end()) {
      if (auto v = Point(*p, Step(at, "pivot"))) out.pivot = *v;
    }
    if (type == "image") {
      CheckKeys(a, at, {"type", "x", "y", "rotation", "color", "pivot", "image", "width", "height"});
      out.type = AttachmentType::Image;
      // An image attachment named after its image may leave the image name out.
      out.image = String(a, at, "image").value_or(out.name);
      if (out.image.empty()) Error(Step(at, "image"), "must not be empty");
      Size(a, at, out);
    } else if (type == "rect" || type == "ellipse") {
      CheckKeys(a, at, {"type", "x", "y", "rotation", "color", "pivot", "width", "height"});
      out.type = type == "rect" ? AttachmentType::Rect : AttachmentType::Ellipse;
      Size(a, at, out);
    } else if (type == "roundedRect") {
      CheckKeys(a, at, {"type", "x", "y", "rotation", "color", "pivot", "width", "height", "radius"});
      out.type = AttachmentType::RoundedRect;
      Size(a, at, out);
      out.radius = Required(a, at, "radius");
      if (out.radius < 0) Error(Step(at, "radius"), "must not be negative");
    } else if (type == "circle") {
      CheckKeys(a, at, {"type", "x", "y", "rotation", "color", "pivot", "radius"});
      out.type = AttachmentType::Ellipse;
      float r = Required(a, at, "radius");
      if (r <= 0) Error(Step(at, "radius"), "must be greater than 0");
      // A circle is stored as an ellipse with equal sides, so nothing after the parser needs a
      // case for it: radius 20 gives width and height 40.
      out.width = out.height = 2 * r;
    } else if (type == "polygon") {
      CheckKeys(a, at, {"type", "x", "y", "rotation", "color", "points"});
      out.type = AttachmentType::Polygon;
      if (const json* pts = Array(a, at, "points")) {
        for (size_t i = 0; i < pts->size(); ++i)
          if (auto p = Point((*pts)[i], Step(Step(at, "points"), i))) out.points.push_back(*p);
        // Counts the entries as written, not the points accepted, so a triangle with one malformed
        // point gets the error for that point and not a second one about too few.
        if (pts->size() < 3) Error(Step(at, "points"), "a polygon needs at least 3 points");
      } else if (!a.contains("points")) {
        Error(Step(at, "points"), "missing");
      }
    } else {
      Error(Step(at, "type"),
            "unknown attachment type \"" + type + "\" (image, rect, roundedRect, ellipse, circle, polygon)");
    }
    return count_ == before;
  }

  // Required yields 0 for a missing side, which would also fail the range check. The `contains`
  // tests keep a missing side from being reported twice.
  void Size(const json& a, const std::string& at, AttachmentData& out) {
    out.width = Required(a, at, "width");
    out.height = Required(a, at, "height");
    if (a.contains("width") && out.width <= 0) Error(Step(at, "width"), "must be greater than 0");
    if (a.contains("height") && out.height <= 0) Error(Step(at, "height"), "must be greater than 0");
  }

  void CheckSetupAttachments(const SkeletonData& out) {
    for (size_t i = 0; i < out.slots.size(); ++i) {
      const SlotData& s = out.slots[i];
      if (!s.attachment.empty() && !s.FindAttachment(s.attachment))
        Error(Step(Step("/slots", i), "attachment"),
              "slot \"" + s.name + "\" has no attachment named \"" + s.attachment + "\"");
    }
  }

  void ParseAnimations(const json& root, SkeletonData& out) {
    const json* all = Object(root, "", "animations");
    if (!all) return;
    // The JSON library keeps object members sorted by name, so animations are stored in name order
    // and not in the order of the file.
    for (auto it = all->begin(); it != all->end(); ++it) {
      std::string at = Step("/animations", it.key());
      if (!IsObject(*it, at)) continue;
      CheckKeys(*it, at, {"duration", "bones", "slots"});
      AnimationData anim;
      anim.name = it.key();
      // The latest key time over all timelines of this animation, raised by each timeline as it is
      // read. It serves as the duration when none is given: a rotation ending at 0.5 and a colour
      // ending at 1.2 make 1.2, and no keys at all make 0.
      float last = 0;
      if (const json* bones = Object(*it, at, "bones")) {
        for (auto b = bones->begin(); b != bones->end(); ++b) {
          std::string bat = Step(Step(at, "bones"), b.key());
          int bone = out.FindBone(b.key());
          if (bone < 0) {
            Error(bat, "no bone is named \"" + b.key() + "\"");
            continue;
          }
          if (!IsObject(*b, bat)) continue;
          CheckKeys(*b, bat, {"rotate", "translate", "scale"});
          // The timeline stores the bone's index, not its name, so playing it needs no search. An
          // absent field adds no timeline, which leaves that property free for a lower track or
          // the setup pose.
          ValueTimelineOf(*b, bat, "rotate", TimelineType::Rotate, bone, anim, last);
          ValueTimelineOf(*b, bat, "translate", TimelineType::Translate, bone, anim, last);
          ValueTimelineOf(*b, bat, "scale", TimelineType::Scale, bone, anim, last);
        }
      }
      if (const json* slots = Object(*it, at, "slots")) {
        for (auto s = slots->begin(); s != slots->end(); ++s) {
          std::string sat = Step(Step(at, "slots"), s.key());
          int slot = out.FindSlot(s.key());
          if (slot < 0) {
            Error(sat, "no slot is named \"" + s.key() + "\"");
            continue;
          }
          if (!IsObject(*s, sat)) continue;
          CheckKeys(*s, sat, {"attachment", "color"});
          ValueTimelineOf(*s, sat, "color", TimelineType::SlotColor, slot, anim, last);
          // This one also needs the slot itself, to check that each key names an attachment the
          // slot has.
          AttachmentTimelineOf(*s, sat, out.slots[slot], slot, anim, last);
        }
      }
      anim.duration = last;
      if (it->contains("duration")) {
        // A written duration wins over the last key time and may be shorter or longer than it.
        anim.duration = Number(*it, at, "duration", last);
        if (anim.duration < 0) Error(Step(at, "duration"), "must not be negative");
      }
      out.animations.push_back(std::move(anim));
    }
  }

  // Checks a key's time against the previous key's; keys must be in strictly increasing order.
  float KeyTime(const json& k, const std::string& at, float previous, bool first) {
    // A missing time reads as 0, so only the first key can leave it out; on a later key, 0 is not
    // after the previous time and is reported. Equal times are refused too: 0, 0.5, 0.5 fails at
    // the third key. The first key may start later than 0.
    float t = Number(k, at, "time", 0);
    if (t < 0) Error(Step(at, "time"), "must not be negative");
    if (!first && t <= previous)
      Error(Step(at, "time"), StrFormat("%g is not after the previous key's time %g", t, previous));
    return t;
  }

  // Null when there is nothing to read: the field is absent, of the wrong kind or empty. The last
  // two have been reported by then.
  const json* Keys(const json& obj, const std::string& at, const char* key) {
    const json* keys = Array(obj, at, key);
    if (keys && keys->empty()) {
      Error(Step(at, key), "a timeline needs at least one key");
      return nullptr;
    }
    return keys;
  }

  void ValueTimelineOf(const json& obj, const std::string& at, const char* key, TimelineType type, int target,
                       AnimationData& anim, float& last) {
    const json* keys = Keys(obj, at, key);
    if (!keys) return;
    ValueTimeline timeline;
    timeline.type = type;
    timeline.target = target;
    for (size_t i = 0; i < keys->size(); ++i) {
      const json& k = (*keys)[i];
      std::string kat = Step(Step(at, key), i);
      if (!IsObject(k, kat)) continue;
      ValueKey vk;
      // Compared with the last key that was kept, so an entry skipped above does not disturb the
      // order check.
      vk.time = KeyTime(k, kat, timeline.keys.empty() ? 0 : timeline.keys.back().time, timeline.keys.empty());
      switch (type) {
        case TimelineType::Rotate:
          CheckKeys(k, kat, {"time", "curve", "angle"});
          vk.values[0] = Number(k, kat, "angle", 0);
          break;
        case TimelineType::Translate:
        case TimelineType::Scale: {
          CheckKeys(k, kat, {"time", "curve", "x", "y"});
          // A missing axis means no change: a scale key with only "x": 2 becomes (2, 1), and a
          // translate key with only "x": 2 becomes (2, 0).
          float fallback = type == TimelineType::Scale ? 1.0f : 0.0f;
          vk.values[0] = Number(k, kat, "x", fallback);
          vk.values[1] = Number(k, kat, "y", fallback);
          break;
        }
        case TimelineType::SlotColor: {
          CheckKeys(k, kat, {"time", "curve", "color"});
          // A colour has no such neutral value, so it has to be written in each key.
          if (!k.contains("color")) Error(Step(kat, "color"), "missing");
          Color c = ColorValue(k, kat, "color");
          vk.values[0] = c.r, vk.values[1] = c.g, vk.values[2] = c.b, vk.values[3] = c.a;
          break;
        }
      }
      vk.curve = Curve(k, kat);
      timeline.keys.push_back(vk);
    }
    // Keys has refused an empty list, but this one is still empty if every entry was something
    // other than an object. Calling back() on it would be undefined behaviour.
    if (timeline.keys.empty()) return;
    last = std::max(last, timeline.keys.back().time);
    anim.values.push_back(std::move(timeline));
  }

  // An unknown curve is reported and read as linear, so the remaining keys are still checked.
  CurveType Curve(const json& k, const std::string& at) {
    auto curve = String(k, at, "curve");
    if (!curve || *curve == "linear") return CurveType::Linear;
    if (*curve == "stepped") return CurveType::Stepped;
    Error(Step(at, "curve"), "unknown curve \"" + *curve + "\" (linear, stepped)");
    return CurveType::Linear;
  }

  void AttachmentTimelineOf(const json& obj, const std::string& at, const SlotData& slotData, int slot,
                            AnimationData& anim, float& last) {
    const json* keys = Keys(obj, at, "attachment");
    if (!keys) return;
    AttachmentTimeline timeline;
    timeline.slot = slot;
    for (size_t i = 0; i < keys->size(); ++i) {
      const json& k = (*keys)[i];
      std::string kat = Step(Step(at, "attachment"), i);
      if (!IsObject(k, kat)) continue;
      CheckKeys(k, kat, {"time", "name"});
      AttachmentKey ak;
      ak.time = KeyTime(k, kat, timeline.keys.empty() ? 0 : timeline.keys.back().time, timeline.keys.empty());
      // Hiding the slot takes an explicit null, which leaves the key's attachment name empty. A
      // key without "name" is an error, so a forgotten field cannot hide a slot.
      auto name = k.find("name");
      if (name == k.end()) {
        Error(Step(kat, "name"), "missing (null hides the slot)");
      } else if (!name->is_null()) {
        if (auto n = String(k, kat, "name")) {
          ak.attachment = *n;
          if (!slotData.FindAttachment(*n))
            Error(Step(kat, "name"), "slot \"" + slotData.name + "\" has no attachment named \"" + *n + "\"");
        }
      }
      timeline.keys.push_back(std::move(ak));
    }
    if (timeline.keys.empty()) return;
    last = std::max(last, timeline.keys.back().time);
    anim.attachments.push_back(std::move(timeline));
  }

  std::string file_;
  std::vector<std::string>& errors_;
  // Problems found by this parser. The size of `errors_` cannot stand in for it, because the
  // caller's list may already hold problems from elsewhere.
  int count_ = 0;
};

}  // namespace

// Problems are appended to `errors`, and what it held before stays. With a null `errors` they go
// to a local list, so the parser can write to one in either case.
std::shared_ptr<const SkeletonData> ParseSkeletonData(std::string_view text, const std::string& file,
                                                      std::vector<std::string>* errors) {
  std::vector<std::string> local;
  std::vector<std::string>& out = errors ? *errors : local;
  json root;
  try {
    root = json::parse(text.begin(), text.end());
  } catch (const json::parse_error& e) {
    out.push_back(file + ": /: " + StrFormat("not valid JSON (at byte %zu)", e.byte));
    return nullptr;
  }
  auto data = std::make_shared<SkeletonData>();
  Parser parser(file, out);
  // The partly filled data is released here; a caller gets a complete skeleton or none.
  if (!parser.Parse(root, *data)) return nullptr;
  return data;
}

// Reads and parses anew at each call, without the cache. Binary mode keeps the bytes as they are
// on disk, so the byte position in a JSON error matches the file.
std::shared_ptr<const SkeletonData> LoadSkeletonDataFile(const std::filesystem::path& file,
                                                         std::vector<std::string>* errors) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (errors) errors->push_back(file.string() + ": /: cannot be read");
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ParseSkeletonData(text.str(), file.string(), errors);
}

namespace {

// Loaded skeletons by file path. Shared by every world of the process: skeleton data is
// read-only, so sharing it is safe and saves loading the same file per object.
struct Cache {
  // Guards both maps; each function that touches them locks it first.
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<const SkeletonData>> byFile;
  // Files that did not parse, by their text's hash, with their problems: a broken portrait is
  // parsed once, not at every line its speaker says, and a fixed file is seen at once.
  struct Broken {
    uint64_t hash;
    std::vector<std::string> problems;
  };
  std::map<std::string, Broken> broken;
};

// A local static is built on first use, and C++ makes that safe across threads, so the cache
// exists whenever it is asked for, even during start-up.
Cache& TheCache() {
  static Cache cache;
  return cache;
}

}  // namespace

std::shared_ptr<const SkeletonData> LoadSkeletonData(const Content& content, const std::string& name,
                                                     std::vector<std::string>* errors) {
  if (name.empty()) return nullptr;
  const std::string path = "skeletons/" + name + ".json";
  const std::string where = content.Where(path);
  Cache& cache = TheCache();
  // Held through the read and the parse, so two threads asking for the same new file parse it
  // once. Loads of other skeletons wait meanwhile.
  std::lock_guard lock(cache.mutex);
  // A skeleton that loaded well is not read again, so a later change to its file shows only after
  // the entry has been released or the cache cleared.
  if (auto it = cache.byFile.find(where); it != cache.byFile.end()) return it->second;
  std::string text, why;
  // No problem is added here. Callers take null without problems as "no such skeleton" and word
  // their own message.
  if (!content.Exists(path)) return nullptr;
  if (!content.Read(path, text, &why)) {
    if (errors) errors->push_back(where + ": /: cannot be read (" + why + ")");
    return nullptr;
  }
  // Tells a changed text from the one that failed before. Unsigned overflow simply wraps, and
  // `unsigned char` keeps bytes above 127 from being sign-extended into the upper bits.
  uint64_t hash = 0xcbf29ce484222325ull;
  for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3ull;
  if (auto it = cache.broken.find(where); it != cache.broken.end() && it->second.hash == hash) {
    // The stored problems are handed out again, so each caller gets the full list although the
    // text was parsed only once.
    if (errors) errors->insert(errors->end(), it->second.problems.begin(), it->second.problems.end());
    return nullptr;
  }
  // A separate list, because `errors` may be null or already hold other problems, and only those
  // of this file belong in the cache.
  std::vector<std::string> problems;
  auto data = ParseSkeletonData(text, where, &problems);
  if (data) {
    cache.byFile.emplace(where, data);
    cache.broken.erase(where);
  } else {
    // Overwrites an older entry, so a file that was edited but is still broken is remembered by
    // its newest text.
    cache.broken[where] = {hash, problems};
  }
  if (errors) errors->insert(errors->end(), problems.begin(), problems.end());
  return data;
}

// Reads each image attachment's file and checks it as a PNG. The skeleton is left as it is and
// problems are only appended, so the caller decides what a bad image means.
void CheckSkeletonImages(const Content& content, const SkeletonData& data, std::vector<std::string>& errors) {
  for (const auto& slot : data.slots)
    for (const auto& [name, attachment] : slot.attachments) {
      if (attachment.type != AttachmentType::Image) continue;
      const std::string file = "images/" + attachment.image + ".png";
      std::string bytes, problem;
      PngHeader header;
      // The PNG check runs only if the read succeeded. Whichever of the two failed has filled
      // `problem` for the message.
      if (!content.Read(file, bytes, &problem) || !CheckPng(bytes, header, problem))
        errors.push_back(data.file + ": " + Step(Step("/attachments", slot.name), name) + ": image \"" +
                         attachment.image + "\" cannot be drawn (" + content.Where(file) + "): " + problem);
    }
}

// Uses the same cache as the other overload. If the folder cannot be opened the result is null and
// nothing is added to `errors`.
std::shared_ptr<const SkeletonData> LoadSkeletonData(const std::filesystem::path& assetsDir, const std::string& name,
                                                     std::vector<std::string>* errors) {
  auto content = Content::Open(assetsDir);
  return content ? LoadSkeletonData(*content, name, errors) : nullptr;
}

namespace {
// Runs during static initialization and lists this cache's count and release functions among the
// process's caches. The bool exists only to give the lambda a moment to run.
const bool kCacheListed = [] {
  ProcessCaches().push_back({"skeletons", CachedSkeletonDataCount, ReleaseUnusedSkeletonData});
  return true;
}();
}  // namespace

// Counts loaded skeletons only; remembered broken files are not included.
size_t CachedSkeletonDataCount() {
  Cache& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  return cache.byFile.size();
}

size_t ReleaseUnusedSkeletonData() {
  Cache& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  // A count of 1 means the cache is the sole owner. With two users the count is 3 and the entry
  // stays. New references are handed out under the same lock, so an entry at 1 cannot gain a user
  // while it is being erased.
  return std::erase_if(cache.byFile, [](const auto& e) { return e.second.use_count() == 1; });
}

// Skeletons still in use live on through their owners' pointers, but the next load of the same
// name parses the file again and gives a separate copy.
void ClearSkeletonDataCache() {
  Cache& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  cache.byFile.clear();
  cache.broken.clear();
}

}  // namespace engine
