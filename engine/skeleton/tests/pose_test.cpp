/*
 * Plays animations on skeletons parsed from kChain and kSpinner and compares the resulting bones
 * and slots with hand-computed values. The tests follow the same path: build a Skeleton, put an
 * animation on a track, advance it with Update, call Apply, then read world positions, angles or
 * slot state. Expected values are either literal numbers or the pose of a second skeleton played
 * to an equivalent time. Later tests stack two tracks and swap the skeleton data, checking what is
 * kept and what is dropped.
 */
#include <gtest/gtest.h>

#include "engine/skeleton/skeleton.h"
#include "skeletons.h"

using engine::Skeleton;
using engine::Vec2;

namespace {

// Expected world state of the kChain bones at one moment of "bend", with angles in degrees.
struct ChainPose {
  float time;
  // At 0.5, arm sits 10 units from root at 45 degrees, so its y is 2.5 + 7.0711 = 9.5711. Its
  // stretch is then 1.5 and its angle 90, which puts hand 15 units straight above it, at 24.5711.
  Vec2 root, arm, hand;
  // These are world angles summed down the chain. The hand has no turn of its own, so handAngle
  // equals armAngle.
  float rootAngle, armAngle, handAngle;
};

// Worked by hand: root turns and rises, arm's own turn adds to root's, and arm's stretch along
// its x axis doubles the distance to hand.
const ChainPose kBendPoses[] = {
    {0.0f, {0, 0}, {10, 0}, {20, 0}, 0, 0, 0},
    {0.5f, {0, 2.5f}, {7.0711f, 9.5711f}, {7.0711f, 24.5711f}, 45, 90, 90},
    {1.0f, {0, 5}, {0, 15}, {-20, 15}, 90, 180, 180},
};

void ExpectChain(const Skeleton& s, const ChainPose& p) {
  SCOPED_TRACE(testing::Message() << "pose at " << p.time);
  ExpectNear(s.BoneWorldPosition("root"), p.root);
  ExpectNear(s.BoneWorldPosition("arm"), p.arm);
  ExpectNear(s.BoneWorldPosition("hand"), p.hand);
  EXPECT_TRUE(SameAngle(s.BoneWorldRotation("root"), p.rootAngle));
  EXPECT_TRUE(SameAngle(s.BoneWorldRotation("arm"), p.armAngle));
  EXPECT_TRUE(SameAngle(s.BoneWorldRotation("hand"), p.handAngle));
}

// Starts from a new skeleton and makes one Update, so the track time is exactly the given time.
// The check inside is an EXPECT because gtest's ASSERT macros need a function that returns void.
Skeleton PlayedFor(const char* animation, bool loop, float time) {
  Skeleton s(ParseOrFail(kChain));
  EXPECT_TRUE(s.SetAnimation(0, animation, loop));
  s.Update(time);
  s.Apply();
  return s;
}

}  // namespace

// Non-looping playback matters for the pose at 1.0: a looped track would wrap there instead of
// showing the last key.
TEST(SkeletonPose, ChainPosesAtKeysAndBetweenThem) {
  for (const ChainPose& p : kBendPoses) ExpectChain(PlayedFor("bend", false, p.time), p);
}

TEST(SkeletonPose, SetupPoseBeforeAnyAnimationAndWorldTransformsFollowTheHierarchy) {
  Skeleton s(ParseOrFail(kChain));
  // Neither Update nor Apply has run yet, so construction alone must produce the setup pose.
  ExpectChain(s, kBendPoses[0]);
  // An ASSERT, because the next check indexes element 2, the hand, which is the third bone in the
  // data.
  ASSERT_EQ(s.WorldTransforms().size(), 3u);
  // The hand's transform maps its own origin to its world position.
  ExpectNear(s.WorldTransforms()[2].Apply({0, 0}), {20, 0});
}

TEST(SkeletonPose, LoopingWrapsAndNonLoopingHoldsTheEnd) {
  struct Case {
    const char* animation;
    bool loop;
    float time;
    float equivalentTime;  // the time whose pose it must show
  };
  // With a duration of 1, looping time 3.5 shows the pose at 0.5. "bendSlowly" lasts 2 but its
  // last key is at 1, so 1.5 holds that key and 2.5 wraps to 0.5.
  const Case cases[] = {
      {"bend", true, 1.5f, 0.5f},       {"bend", true, 3.5f, 0.5f},        {"bend", false, 1.5f, 1.0f},
      {"bend", false, 40.0f, 1.0f},     {"bendSlowly", true, 1.5f, 1.0f},  // past the last key, inside the duration
      {"bendSlowly", true, 2.5f, 0.5f}, {"bendSlowly", false, 9.0f, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.animation << " loop=" << c.loop << " t=" << c.time);
    Skeleton played = PlayedFor(c.animation, c.loop, c.time);
    // The reference never loops and stays within the duration, so it doesn't depend on the
    // wrapping being tested.
    Skeleton reference = PlayedFor(c.animation, false, c.equivalentTime);
    for (const char* bone : {"root", "arm", "hand"}) {
      ExpectNear(played.BoneWorldPosition(bone), reference.BoneWorldPosition(bone));
      EXPECT_TRUE(SameAngle(played.BoneWorldRotation(bone), reference.BoneWorldRotation(bone)));
    }
  }
  // "bendSlowly" states its duration, while "bend" states none and must get 1 from its last key.
  EXPECT_FLOAT_EQ(PlayedFor("bendSlowly", true, 0).Data()->FindAnimation("bendSlowly")->duration, 2.0f);
  EXPECT_FLOAT_EQ(PlayedFor("bend", true, 0).Data()->FindAnimation("bend")->duration, 1.0f);
}

TEST(SkeletonPose, SteppedKeysHoldAndRotationTakesTheShortWay) {
  struct Case {
    const char* animation;
    float time;
    float angle;  // world rotation, setup 30 included
    Vec2 position;
  };
  // "steps" holds 0 + 30 until time 1, then jumps to 60 + 30 = 90 and x = 3 + 10. "shortBack" at
  // 0.25 has gone a quarter of the 20 degrees from -170 down to -190, so -175 + 30 = -145.
  const Case cases[] = {
      {"steps", 0.0f, 30, {3, 4}},   {"steps", 0.99f, 30, {3, 4}},
      {"steps", 1.0f, 90, {13, 4}},  {"short", 0.5f, 210, {3, 4}},  // 170 to -170 passes through 180, not through 0
      {"short", 0.25f, 205, {3, 4}}, {"shortBack", 0.25f, -145, {3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.animation << " at " << c.time);
    Skeleton s(ParseOrFail(kSpinner));
    ASSERT_TRUE(s.SetAnimation(0, c.animation, false));
    s.Update(c.time);
    s.Apply();
    EXPECT_TRUE(SameAngle(s.BoneWorldRotation("spin"), c.angle));
    ExpectNear(s.BoneWorldPosition("spin"), c.position);
  }
}

TEST(SkeletonPose, SlotTimelinesSwapAttachmentsAndBlendColour) {
  Skeleton s(ParseOrFail(kChain));
  ASSERT_TRUE(s.SetAnimation(0, "blink", false));
  struct Step {
    // Time added since the previous step; the steps share one skeleton, so they land at 0.25, 0.5
    // and 0.8.
    float dt;
    const char* attachment;  // null: hidden
    engine::Color color;
  };
  // Colour fades linearly over one second: at 0.25 red is 1 - 0.25 = 0.75 and green 1 - 0.125 =
  // 0.875. The attachment doesn't blend; it switches exactly on its key at 0.5.
  const Step steps[] = {
      {0.25f, "open", {0.75f, 0.875f, 1, 0.75f}},
      {0.25f, "closed", {0.5f, 0.75f, 1, 0.5f}},
      {0.3f, nullptr, {0.2f, 0.6f, 1, 0.2f}},
  };
  for (const Step& st : steps) {
    s.Update(st.dt);
    s.Apply();
    SCOPED_TRACE(testing::Message() << "at " << s.TrackTime(0));
    const auto* a = s.SlotAttachment("eye");
    if (st.attachment) {
      ASSERT_NE(a, nullptr);
      EXPECT_EQ(a->name, st.attachment);
    } else {
      EXPECT_EQ(a, nullptr);
    }
    engine::Color c = s.SlotColor("eye");
    EXPECT_NEAR(c.r, st.color.r, 1e-4);
    EXPECT_NEAR(c.g, st.color.g, 1e-4);
    EXPECT_NEAR(c.b, st.color.b, 1e-4);
    EXPECT_NEAR(c.a, st.color.a, 1e-4);
  }
  // Clearing the track brings back the setup attachment and colour.
  s.ClearTrack(0);
  // No Update is needed here: Apply alone must rebuild the slots from setup once the track is
  // empty.
  s.Apply();
  ASSERT_NE(s.SlotAttachment("eye"), nullptr);
  EXPECT_EQ(s.SlotAttachment("eye")->name, "open");
  EXPECT_EQ(s.SlotColor("eye"), engine::Color::White());
}

TEST(SkeletonTracks, AHigherTrackOverridesOnlyWhatItAnimates) {
  Skeleton s(ParseOrFail(kChain));
  ASSERT_TRUE(s.SetAnimation(0, "bend", true));
  ASSERT_TRUE(s.SetAnimation(1, "wave", true));
  s.Update(0.5f);
  s.Apply();
  EXPECT_EQ(s.CurrentAnimation(0), "bend");
  EXPECT_EQ(s.CurrentAnimation(1), "wave");
  // Root still follows "bend" on track 0; arm's rotation is "wave"'s -90, its stretch "bend"'s.
  EXPECT_TRUE(SameAngle(s.BoneWorldRotation("root"), 45));
  EXPECT_TRUE(SameAngle(s.BoneWorldRotation("arm"), 45 - 90));
  ExpectNear(s.BoneWorldPosition("arm"), {7.0711f, 9.5711f});
  // Arm is stretched to 1.5 by "bend" and points at -45 degrees, so hand lies 15 units along
  // (0.7071, -0.7071) from it.
  ExpectNear(s.BoneWorldPosition("hand"), Vec2{7.0711f, 9.5711f} + Vec2{15 * 0.7071f, -15 * 0.7071f});

  // A new animation on track 1 replaces "wave" there and starts from its beginning; track 0 goes on.
  ASSERT_TRUE(s.SetAnimation(1, "blink", false));
  EXPECT_EQ(s.CurrentAnimation(1), "blink");
  EXPECT_FLOAT_EQ(s.TrackTime(1), 0.0f);
  EXPECT_FLOAT_EQ(s.TrackTime(0), 0.5f);
  s.Update(0.25f);
  s.Apply();
  // "blink" has no bone timelines, so arm falls back to "bend" at 0.75, where root and arm have
  // each turned 67.5 degrees.
  EXPECT_TRUE(SameAngle(s.BoneWorldRotation("arm"), 2 * 67.5f));

  // An unknown name (or a negative track) changes nothing.
  EXPECT_FALSE(s.SetAnimation(1, "nope", true));
  EXPECT_FALSE(s.SetAnimation(-1, "bend", true));
  EXPECT_EQ(s.CurrentAnimation(1), "blink");
  // The rejected calls must not restart the track either, so its time is still 0.25.
  EXPECT_FLOAT_EQ(s.TrackTime(1), 0.25f);

  s.ClearTrack(1);
  EXPECT_EQ(s.CurrentAnimation(1), "");
  EXPECT_EQ(s.CurrentAnimation(0), "bend");
}

TEST(SkeletonTracks, NewDataDropsThePoseTracksAndAttachments) {
  Skeleton s(ParseOrFail(kChain));
  ASSERT_TRUE(s.SetAnimation(0, "bend", true));
  ASSERT_TRUE(s.SetAnimation(1, "blink", true));
  s.Update(0.8f);
  s.Apply();
  // Makes sure the eye is hidden before the data changes, past the null key at 0.75; otherwise the
  // later check that it is back would prove nothing.
  ASSERT_EQ(s.SlotAttachment("eye"), nullptr);

  s.SetData(ParseOrFail(kSpinner));
  EXPECT_EQ(s.CurrentAnimation(0), "");
  EXPECT_EQ(s.CurrentAnimation(1), "");
  EXPECT_FALSE(s.HasAnimation("bend"));
  EXPECT_TRUE(s.HasAnimation("steps"));
  EXPECT_EQ(s.AnimationNames(), (std::vector<std::string>{"short", "shortBack", "steps"}));
  EXPECT_EQ(s.WorldTransforms().size(), 1u);
  EXPECT_TRUE(s.SlotPoses().empty());
  s.Update(0.5f);
  s.Apply();
  EXPECT_TRUE(SameAngle(s.BoneWorldRotation("spin"), 30));  // setup pose, nothing playing
  ExpectNear(s.BoneWorldPosition("spin"), {3, 4});

  // Back to the first data: setup pose again, not the pose it had before.
  s.SetData(ParseOrFail(kChain));
  ExpectChain(s, kBendPoses[0]);
  ASSERT_NE(s.SlotAttachment("eye"), nullptr);

  // No data: nothing plays and lookups are safe.
  s.SetData(nullptr);
  // The same call succeeded with kChain, so the refusal comes from having no data.
  EXPECT_FALSE(s.SetAnimation(0, "bend", true));
  s.Update(1);
  s.Apply();
  EXPECT_TRUE(s.WorldTransforms().empty());
  EXPECT_EQ(s.SlotAttachment("eye"), nullptr);
}
