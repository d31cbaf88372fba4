/*
 * Runs the skeleton components in a real World for whole frames and checks the poses, log lines
 * and field names that result. The fixture writes two small skeletons to a temporary folder; the
 * tests then add a component, set its fields, step frames and read the bones back. The skeleton
 * cache lasts for the whole process, so it is cleared before and after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/log.h"
#include "engine/registry.h"
#include "engine/skeleton/register_skeleton.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_graphic.h"
#include "engine/world.h"
#include "skeletons.h"

namespace fs = std::filesystem;

// A world over a temporary assets folder holding skeletons/Chain.json and Spinner.json, stepped
// at 60 frames a second.
class SkeletonWorld : public ::testing::Test {
 protected:
  SkeletonWorld() {
    // The folder carries the test's name, so tests running side by side do not share files;
    // leftovers of an aborted run are removed first.
    dir_ = fs::temp_directory_path() /
           ("kavel_skeleton_world_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "skeletons");
    std::ofstream(dir_ / "skeletons" / "Chain.json") << kChain;
    std::ofstream(dir_ / "skeletons" / "Spinner.json") << kSpinner;
    engine::ClearSkeletonDataCache();
    engine::RegisterEngineComponents(registry);
    engine::RegisterSkeletonComponents(registry);
    world = std::make_unique<engine::World>(registry, dir_);
    world->store.OpenInMemory();
  }
  ~SkeletonWorld() override {
    // The world goes first, so no component is still alive when the cache is cleared and the files
    // are deleted.
    world.reset();
    engine::ClearSkeletonDataCache();
    fs::remove_all(dir_);
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) world->Frame(1.0 / 60, {});
  }
  // The names are set after AddComponent, so the component has to pick them up later than Awake.
  // The world keeps ownership of the returned pointer.
  engine::SkeletonAnimation* Add(const std::string& skeleton, const std::string& animation) {
    auto* c = world->CreateObject("Hero")->AddComponent<engine::SkeletonAnimation>();
    c->skeleton.name = skeleton;
    c->animation = animation;
    return c;
  }

  fs::path dir_;
  engine::ComponentRegistry registry;
  std::unique_ptr<engine::World> world;
};

TEST_F(SkeletonWorld, SkeletonAnimationPlaysItsAnimationThroughFrames) {
  // The bend animation turns root from 0 to 90 degrees in one second, so 30 frames of 1/60 s give
  // 45.
  auto* hero = Add("Chain", "bend");
  hero->loop = false;
  Step(30);  // half a second
  const engine::Skeleton& s = hero->GetSkeleton();
  EXPECT_EQ(s.CurrentAnimation(0), "bend");
  EXPECT_TRUE(SameAngle(s.BoneWorldRotation("root"), 45, 0.01f));
  Step(60);  // past the end: holds the last frame
  EXPECT_TRUE(SameAngle(s.BoneWorldRotation("root"), 90, 0.01f));
}

TEST_F(SkeletonWorld, TimeScaleSpeedsUpAndLoopingWraps) {
  struct Case {
    float timeScale;
    int frames;
    float rootAngle;
  };
  // The scaled time decides the angle. 15 frames at speed 2 are 0.25 s * 2 = 0.5 s, or 45 degrees;
  // 90 frames at speed 1 are 1.5 s, which wraps to 0.5 s and 45 again; speed 0 stays at the start.
  // The test never sets loop, so the second case also relies on looping being the default.
  const Case cases[] = {{2, 15, 45}, {1, 90, 45}, {0, 30, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "timeScale " << c.timeScale << ", " << c.frames << " frames");
    auto* hero = Add("Chain", "bend");
    hero->timeScale = c.timeScale;
    Step(c.frames);
    EXPECT_TRUE(SameAngle(hero->GetSkeleton().BoneWorldRotation("root"), c.rootAngle, 0.01f));
    world->Destroy(hero->gameObject());
    Step(1);
  }
}

TEST_F(SkeletonWorld, AMissingSkeletonOrAnimationIsLoggedOnceAndNothingPlays) {
  engine::LogCapture log;
  auto* ghost = Add("Ghost", "walk");
  // Five frames rather than one, to show that the error is not repeated every frame.
  Step(5);
  EXPECT_FALSE(ghost->GetSkeleton().HasData());
  EXPECT_EQ(log.ErrorCount(), 1);
  EXPECT_TRUE(log.Contains("Hero: SkeletonAnimation: no skeleton named \"Ghost\""));

  auto* lost = Add("Chain", "fly");
  Step(5);
  // The count runs on from the first half: one error for the skeleton, one for the animation.
  EXPECT_EQ(log.ErrorCount(), 2);
  EXPECT_TRUE(log.Contains("skeleton \"Chain\" has no animation \"fly\""));
  EXPECT_TRUE(lost->GetSkeleton().HasData());
  EXPECT_EQ(lost->GetSkeleton().CurrentAnimation(0), "");
}

TEST_F(SkeletonWorld, SkeletonGraphicStartsItsAnimationAndSwapsDataByName) {
  auto* portrait = world->CreateObject("Portrait")->AddComponent<engine::SkeletonGraphic>();
  portrait->skeletonDataAsset.name = "Chain";
  portrait->startingAnimation = "bend";
  portrait->startingLoop = false;
  Step(30);
  // The widget refills this same Skeleton when its data is swapped, so the reference stays good
  // through the whole test.
  engine::Skeleton& s = portrait->GetSkeleton();
  EXPECT_TRUE(SameAngle(s.BoneWorldRotation("root"), 45, 0.01f));
  EXPECT_FALSE(portrait->raycastTarget);

  // Keeping the built skeleton, then starting it over.
  portrait->Initialize(false);
  EXPECT_TRUE(SameAngle(s.BoneWorldRotation("root"), 45, 0.01f));
  portrait->Initialize(true);
  // Starting over also applies the pose, so root is back at 0 without another frame.
  EXPECT_FLOAT_EQ(s.TrackTime(0), 0);
  EXPECT_TRUE(SameAngle(s.BoneWorldRotation("root"), 0, 0.01f));

  {
    engine::LogCapture log;
    EXPECT_FALSE(portrait->SetSkeletonData("Nobody"));
    EXPECT_EQ(log.ErrorCount(), 0);
  }
  EXPECT_EQ(portrait->skeletonDataAsset.name, "Chain");
  EXPECT_TRUE(s.HasAnimation("bend"));

  // Set before the swap, because SetSkeletonData plays the starting animation at once and would
  // log an error if Spinner lacked it.
  portrait->startingAnimation = "steps";
  ASSERT_TRUE(portrait->SetSkeletonData("Spinner"));
  EXPECT_EQ(portrait->skeletonDataAsset.name, "Spinner");
  EXPECT_FALSE(s.HasAnimation("bend"));
  EXPECT_EQ(s.CurrentAnimation(0), "steps");
  // One frame beyond a full second, so rounding in the summed frame times cannot leave the clock
  // just short of it.
  Step(61);
  EXPECT_TRUE(SameAngle(s.BoneWorldRotation("spin"), 90, 0.01f));
}

TEST_F(SkeletonWorld, ScenesNameTheComponentsAndTheirFields) {
  const auto* entry = registry.Find("SkeletonAnimation");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->order, 0);
  EXPECT_EQ(entry->type, std::type_index(typeid(engine::SkeletonAnimation)));
  ASSERT_NE(registry.Find("SkeletonGraphic"), nullptr);

  // The scene loader fills fields by these names.
  struct Names : engine::FieldVisitor {
    // Each overload notes only the name, in call order, so the test pins the order of the fields
    // as well as their spelling.
    std::vector<std::string> seen;
    void Field(const char* n, bool&) override { seen.push_back(n); }
    void Field(const char* n, int&) override { seen.push_back(n); }
    void Field(const char* n, float&) override { seen.push_back(n); }
    void Field(const char* n, std::string&) override { seen.push_back(n); }
    void Field(const char* n, engine::Vec2&) override { seen.push_back(n); }
    void Field(const char* n, engine::Vec3&) override { seen.push_back(n); }
    void Field(const char* n, engine::Color&) override { seen.push_back(n); }
    void Field(const char* n, engine::RefField&) override { seen.push_back(n); }
    void Field(const char* n, engine::AssetName&, engine::AssetKind kind) override {
      // The kind is added to the name, so a field that asked for another sort of asset would fail
      // the comparison.
      seen.push_back(std::string(n) + (kind == engine::AssetKind::Skeleton ? ":skeleton" : ":other"));
    }
    void Field(const char* n, engine::AudioClipAsset&) override { seen.push_back(n); }
    void EnumField(const char* n, int&, std::span<const char* const>) override { seen.push_back(n); }
    void List(const char* n, engine::ListAdapter&) override { seen.push_back(n); }
    void Struct(const char* n, engine::StructAdapter&) override { seen.push_back(n); }
    void EventField(const char* n, engine::EventBase&) override { seen.push_back(n); }
  } names;
  auto* hero = Add("", "");
  // Fields is called directly and no frame is stepped, so the component needs no real skeleton.
  hero->Fields(names);
  EXPECT_EQ(names.seen, (std::vector<std::string>{"skeleton:skeleton", "animation", "loop", "timeScale", "scale",
                                                  "sortingOrder", "flipX"}));
}
