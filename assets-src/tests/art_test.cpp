// Every skeleton in assets/skeletons loads, has the animations the game plays on it, draws only
// pictures the build made, and has the size the scenes assume (docs/art.md).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/skeleton/draw_list.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_data.h"

namespace fs = std::filesystem;

namespace {

// The portraits are the cast's (assets/story/characters.json), each once.
std::vector<std::string> CastPortraits() {
  // Parsing runs with exceptions off: a missing or malformed file gives a discarded value, which
  // is no array, so the list comes back empty. This matters because the call happens during static
  // initialisation, where an exception would end the program before any test ran.
  std::ifstream in(KAVEL_ART_CAST);
  auto cast = nlohmann::json::parse(in, nullptr, false);
  std::vector<std::string> out;
  if (!cast.is_array()) return out;
  // Speakers without a string portrait are skipped, and a portrait shared by two speakers is kept
  // at its first place only.
  for (const auto& speaker : cast)
    if (speaker.is_object() && speaker.contains("portrait") && speaker["portrait"].is_string() &&
        std::find(out.begin(), out.end(), speaker["portrait"].get<std::string>()) == out.end())
      out.push_back(speaker["portrait"].get<std::string>());
  return out;
}
const std::vector<std::string> kPortraits = CastPortraits();
// Each portrait must have all eight of these, whichever speaker uses it.
const std::vector<std::string> kFaces = {"idle-adi",   "idle-asabani", "idle-narahat", "idle-khande",
                                         "idle-tajob", "idle-fekr",    "idle-adi-1",   "idle-adi-2"};

// Decides which animations and which size limits a skeleton is held to. Unknown gets neither; the
// loading test is what reports it.
enum class Kind { Portrait, Walker, Car, Unknown };

// The cast list is asked before the prefixes, so a portrait whose name began with "car_" would
// still count as a portrait. Otherwise the prefix alone decides: "promo_1" is a Walker, "car_2" a
// Car.
Kind KindOf(const std::string& name) {
  if (std::find(kPortraits.begin(), kPortraits.end(), name) != kPortraits.end()) return Kind::Portrait;
  if (name.starts_with("walk_") || name.starts_with("promo_")) return Kind::Walker;
  if (name.starts_with("car_")) return Kind::Car;
  return Kind::Unknown;
}

std::vector<fs::path> SkeletonFiles() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(KAVEL_ART_SKELETONS)) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  // Directory iteration has no specified order; sorting makes failures appear in the same sequence
  // on every machine.
  std::sort(files.begin(), files.end());
  return files;
}

// Starts inside out, so the first vertex sets both ends. If nothing is drawn, minY stays at 1e9
// and the portrait check near 0 fails instead of passing unnoticed.
struct Bounds {
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
};

// Poses a fresh skeleton on each call, so no state carries over from an earlier sample. The order
// matters: the time is advanced, the pose applied, and only then is the draw list built from it.
// An empty animation name sets no animation.
Bounds DrawnBounds(const std::shared_ptr<const engine::SkeletonData>& data, const std::string& animation, float t) {
  engine::Skeleton skeleton(data);
  if (!animation.empty()) skeleton.SetAnimation(0, animation, true);
  skeleton.Update(t);
  skeleton.Apply();
  engine::DrawList list;
  engine::BuildDrawList(skeleton, list);
  Bounds b;
  for (const auto& item : list.items) {
    for (const auto& v : item.vertices) {
      b.minX = std::min(b.minX, v.position.x);
      b.maxX = std::max(b.maxX, v.position.x);
      b.minY = std::min(b.minY, v.position.y);
      b.maxY = std::max(b.maxY, v.position.y);
    }
  }
  return b;
}

}  // namespace

TEST(Art, EverySkeletonLoadsAndIsOfAKnownKind) {
  std::set<std::string> seen;
  for (const auto& file : SkeletonFiles()) {
    const std::string name = file.stem().string();
    seen.insert(name);
    std::vector<std::string> errors;
    auto data = engine::LoadSkeletonDataFile(file, &errors);
    EXPECT_TRUE(errors.empty()) << name << ": " << (errors.empty() ? "" : errors.front());
    // Ends the whole test at the first file that gives no data, so files later in the order go
    // unchecked until it loads.
    ASSERT_NE(data, nullptr) << name;
    EXPECT_NE(KindOf(name), Kind::Unknown) << name << " is neither a portrait, a walker nor a car";
  }
  // With an empty cast the loop below would have nothing to check and pass, so the empty list is
  // made a failure of its own.
  ASSERT_FALSE(kPortraits.empty()) << "no portraits in the cast (" KAVEL_ART_CAST ")";
  for (const auto& portrait : kPortraits) EXPECT_TRUE(seen.count(portrait)) << "missing portrait " << portrait;
  // The loop over files can only judge what is there; these names catch a skeleton that is absent
  // altogether.
  for (const char* needed : {"walk_kavel", "walk_kavel_suitcase", "walk_shagerd", "car_1", "car_2", "promo_1",
                             "promo_2", "walk_passerby1", "walk_passerby4"}) {
    EXPECT_TRUE(seen.count(needed)) << "missing skeleton " << needed;
  }
}

TEST(Art, EverySkeletonHasTheAnimationsTheGamePlays) {
  for (const auto& file : SkeletonFiles()) {
    const std::string name = file.stem().string();
    auto data = engine::LoadSkeletonDataFile(file, nullptr);
    ASSERT_NE(data, nullptr) << name;
    std::vector<std::string> needed;
    // A file of Unknown kind leaves the list empty and passes here.
    switch (KindOf(name)) {
      case Kind::Portrait: needed = kFaces; break;
      case Kind::Walker: needed = {"idle", "walk", "run"}; break;
      case Kind::Car: needed = {"idle", "drive"}; break;
      case Kind::Unknown: break;
    }
    for (const auto& animation : needed) {
      const auto* a = data->FindAnimation(animation);
      ASSERT_NE(a, nullptr) << name << " has no animation " << animation;
      EXPECT_GT(a->duration, 0) << name << " " << animation << " does not move";
      // Either kind of content is enough: an animation that only swaps attachments, with no
      // values, still passes.
      EXPECT_FALSE(a->values.empty() && a->attachments.empty()) << name << " " << animation << " is empty";
    }
  }
}

TEST(Art, EveryImageAttachmentNamesAPictureTheBuildMade) {
  for (const auto& file : SkeletonFiles()) {
    auto data = engine::LoadSkeletonDataFile(file, nullptr);
    ASSERT_NE(data, nullptr) << file;
    for (const auto& slot : data->slots) {
      for (const auto& [attachmentName, attachment] : slot.attachments) {
        // Other attachment types are passed over; only Image ones are looked up as a picture file.
        if (attachment.type != engine::AttachmentType::Image) continue;
        const fs::path png = fs::path(KAVEL_ART_IMAGES) / (attachment.image + ".png");
        EXPECT_TRUE(fs::is_regular_file(png)) << file.stem() << "/" << slot.name << "/" << attachmentName
                                              << " draws " << png;
      }
    }
  }
}

// Portraits are busts of about 420 x 520 reference pixels standing on their origin (the bounds are
// those of the picture boxes, which keep a clear margin around each drawing). Walkers stand on
// their origin in every pose they play: the ankles stay near the ground and never sink below it,
// and the neck of an adult is about 2 world units up at scale 0.01. Car wheels touch the ground.
TEST(Art, SkeletonsHaveTheSizeTheScenesAssume) {
  for (const auto& file : SkeletonFiles()) {
    const std::string name = file.stem().string();
    auto data = engine::LoadSkeletonDataFile(file, nullptr);
    ASSERT_NE(data, nullptr) << name;
    const Kind kind = KindOf(name);
    // Goes through every animation in the file, not just the required ones, so an extra one must
    // keep to the same limits.
    for (const auto& animation : data->animations) {
      for (float t : {0.0f, 0.23f, 0.61f, 1.37f}) {
        SCOPED_TRACE(name + " " + animation.name + " at " + std::to_string(t));
        engine::Skeleton skeleton(data);
        skeleton.SetAnimation(0, animation.name, true);
        skeleton.Update(t);
        skeleton.Apply();
        if (kind == Kind::Portrait) {
          Bounds b = DrawnBounds(data, animation.name, t);
          // The box must start within 2 units of the origin, end between 440 and 640, and stay
          // inside 240 to either side. A centred box 420 wide reaches from -210 to 210, leaving 30
          // spare on each side.
          EXPECT_NEAR(b.minY, 0, 2);
          EXPECT_GT(b.maxY, 440);
          EXPECT_LT(b.maxY, 640);
          EXPECT_GT(b.minX, -240);
          EXPECT_LT(b.maxX, 240);
        } else if (kind == Kind::Walker) {
          const float front = skeleton.BoneWorldPosition("foot_front").y;
          const float back = skeleton.BoneWorldPosition("foot_back").y;
          // Only the lower foot is judged, since a step lifts the other. Heights of 10 and 60
          // pass; 30 and 60 fail, as neither foot is below 24.
          EXPECT_GT(std::min(front, back), 0) << "a foot sinks below the ground";
          EXPECT_LT(std::min(front, back), 24) << "both feet off the ground";
          if (animation.name == "idle") {
            // The head bone's own height stands for the neck. At scale 0.01 the limits of 120 and
            // 230 are 1.2 and 2.3 world units.
            const float neck = skeleton.BoneWorldPosition("head").y;
            EXPECT_GT(neck, 120) << "shorter than a child";
            EXPECT_LT(neck, 230) << "taller than the tallest adult";
          }
        } else if (kind == Kind::Car) {
          // Measures the bone, not the drawn tyre: a wheel of radius 36 centred on it just reaches
          // the ground at 0.
          EXPECT_NEAR(skeleton.BoneWorldPosition("wheel_front").y, 36, 1);
          EXPECT_NEAR(skeleton.BoneWorldPosition("wheel_back").y, 36, 1);
        }
      }
    }
  }
}
