#pragma once
// A posed instance of skeleton data: the bones' current local and world transforms, each slot's
// attachment and colour, and the animations playing on numbered tracks.
//
// Per frame: Update(dt) advances every track's time, Apply() poses. Apply starts from the setup
// pose and applies the tracks in ascending track order; each timeline sets its value outright,
// so a higher track overrides a lower one for exactly the bones and slots it animates.
//
// Skeleton space: x to the right, y up, rotations in degrees counter-clockwise.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/skeleton/skeleton_data.h"

namespace engine {

// A 2x3 affine transform: x' = a*x + b*y + tx, y' = c*x + d*y + ty.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine Compose(Vec2 translation, float rotationDegrees, Vec2 scale);
  Affine operator*(const Affine& o) const;  // this after o
  Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
  Vec2 Translation() const { return {tx, ty}; }
  float RotationDegrees() const;  // of the transformed x axis
};

struct BonePose {
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct SlotPose {
  const AttachmentData* attachment = nullptr;  // null shows nothing
  Color color;
};

class Skeleton {
 public:
  Skeleton() = default;
  explicit Skeleton(std::shared_ptr<const SkeletonData> data) { SetData(std::move(data)); }

  // Starts over from new data (or none): the old pose, tracks and attachments are dropped and the
  // setup pose of the new data is shown.
  void SetData(std::shared_ptr<const SkeletonData> data);
  const std::shared_ptr<const SkeletonData>& Data() const { return data_; }
  bool HasData() const { return data_ != nullptr; }

  // Bones, slots and attachments back to the setup pose (tracks keep playing).
  void SetToSetupPose();

  // Plays `name` on `track` from its start, replacing what that track played. False, with the
  // track left as it was, for an unknown animation or a negative track.
  bool SetAnimation(int track, const std::string& name, bool loop);
  void ClearTrack(int track);
  void ClearTracks();
  // Advances every track's time.
  void Update(float dt);
  // Poses the bones and slots for the tracks' current times, then the world transforms.
  void Apply();

  bool HasAnimation(std::string_view name) const;
  std::vector<std::string> AnimationNames() const;  // in name order
  // What the track plays, or "" for an empty track.
  std::string CurrentAnimation(int track) const;
  // Seconds since the track's animation started (before wrapping), or 0 for an empty track.
  float TrackTime(int track) const;

  // World transform of each bone (skeleton space), in the data's bone order.
  const std::vector<Affine>& WorldTransforms() const { return world_; }
  const std::vector<BonePose>& BonePoses() const { return bones_; }
  const std::vector<SlotPose>& SlotPoses() const { return slots_; }

  // Lookups by name for drawing and tests. Unknown names give the origin, 0, null and white.
  Vec2 BoneWorldPosition(std::string_view bone) const;
  float BoneWorldRotation(std::string_view bone) const;
  const AttachmentData* SlotAttachment(std::string_view slot) const;
  Color SlotColor(std::string_view slot) const;

 private:
  struct Track {
    const AnimationData* animation = nullptr;
    float time = 0;
    bool loop = true;
  };
  void ApplyAnimation(const AnimationData& animation, float time);
  void UpdateWorldTransforms();

  std::shared_ptr<const SkeletonData> data_;
  std::vector<BonePose> bones_;
  std::vector<SlotPose> slots_;
  std::vector<Affine> world_;
  std::map<int, Track> tracks_;  // ordered: lower tracks apply first
  // The attachment of every attachment key, found by name once when the data is set: for each
  // animation (in the data's order) where its keys start in `keyAttachments_`.
  std::vector<size_t> animationKeys_;
  std::vector<const AttachmentData*> keyAttachments_;
};

}  // namespace engine
