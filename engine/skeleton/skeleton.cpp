/*
 * Plays keyframed animations on a bone hierarchy and works out where each bone ends up. SetData
 * binds the shared data and resets all state, SetAnimation puts an animation on a track, and
 * Update only moves track times forward. Apply then starts from the setup pose, lets each track
 * write its sampled values over it, and recomputes the world transforms. The query methods read
 * those results, so after Update they show the old pose until Apply runs.
 */
#include "engine/skeleton/skeleton.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// Degrees per radian: multiply to get degrees, divide to get radians.
constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;

// The index of the last key at or before `time`; keys are in increasing time order.
template <class Key>
size_t KeyAt(const std::vector<Key>& keys, float time) {
  // With keys at 0, 1 and 2, time 1 and time 1.5 both give index 1, and a time before the first
  // key gives 0. An empty list also gives 0, so callers that index the result need at least one
  // key.
  auto after = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
  return after == keys.begin() ? 0 : static_cast<size_t>(after - keys.begin()) - 1;
}

// Angle b seen from a as the shortest turn, so 350 -> 10 turns 20 degrees and not -340.
float ShortestDelta(float a, float b) {
  // For 350 to 10 the remainder is -340, and adding 360 gives 20. The result lies between -180 and
  // 180.
  float d = std::fmod(b - a, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

// The timeline's values at `time`: the first key before the first key's time, the last key after
// the last, and between keys as the earlier key's curve says.
void Sample(const ValueTimeline& timeline, float time, float out[4]) {
  const auto& keys = timeline.keys;
  size_t i = KeyAt(keys, time);
  const ValueKey& k = keys[i];
  std::copy(std::begin(k.values), std::end(k.values), out);
  if (i + 1 >= keys.size() || time <= k.time || k.curve == CurveType::Stepped) return;
  const ValueKey& next = keys[i + 1];
  // The divisor is above zero, because KeyAt picked k as the last key not after the time, so the
  // next key is strictly later.
  float t = (time - k.time) / (next.time - k.time);
  if (timeline.type == TimelineType::Rotate) {
    // Halfway from 350 to 10 gives 360. The sum is not wrapped back, which does not matter to the
    // sine and cosine it ends up in.
    out[0] = k.values[0] + ShortestDelta(k.values[0], next.values[0]) * t;
    return;
  }
  for (int v = 0; v < 4; ++v) out[v] = Lerp(k.values[v], next.values[v], t);
}

}  // namespace

// Scales first, then rotates, then translates: with scale (2, 1) and 90 degrees, the point (1, 0)
// lands on (0, 2) before the translation.
Affine Affine::Compose(Vec2 translation, float rotationDegrees, Vec2 scale) {
  float r = rotationDegrees / kDegrees;
  float cs = std::cos(r), sn = std::sin(r);
  return {cs * scale.x, -sn * scale.y, sn * scale.x, cs * scale.y, translation.x, translation.y};
}

// The right-hand transform acts first, which is why a child is placed with parent * local.
Affine Affine::operator*(const Affine& o) const {
  return {a * o.a + b * o.c, a * o.b + b * o.d,        c * o.a + d * o.c,
          c * o.b + d * o.d, a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
}

// This is the direction of the transformed x axis, so a negative x scale shows up as a half turn.
float Affine::RotationDegrees() const { return std::atan2(c, a) * kDegrees; }

void Skeleton::SetData(std::shared_ptr<const SkeletonData> data) {
  data_ = std::move(data);
  // Tracks and slots point into the old data, so they are dropped with it.
  tracks_.clear();
  bones_.clear();
  slots_.clear();
  world_.clear();
  animationKeys_.clear();
  keyAttachments_.clear();
  if (!data_) return;
  for (const AnimationData& animation : data_->animations) {
    // The attachments of all keys are looked up once and stored flat, by animation, then timeline,
    // then key, so that playing needs no search by name. If the first animation has timelines of 3
    // and 2 keys, the second one starts at 5.
    animationKeys_.push_back(keyAttachments_.size());
    for (const AttachmentTimeline& timeline : animation.attachments)
      for (const AttachmentKey& key : timeline.keys)
        keyAttachments_.push_back(key.attachment ? data_->slots[timeline.slot].FindAttachment(*key.attachment)
                                                 : nullptr);
  }
  bones_.resize(data_->bones.size());
  slots_.resize(data_->slots.size());
  world_.resize(data_->bones.size());
  SetToSetupPose();
  UpdateWorldTransforms();
}

// Resets bones and slots but leaves the tracks and world transforms alone, so
// UpdateWorldTransforms has to follow before positions are read.
void Skeleton::SetToSetupPose() {
  if (!data_) return;
  for (size_t i = 0; i < bones_.size(); ++i) {
    const BoneData& b = data_->bones[i];
    bones_[i] = {b.x, b.y, b.rotation, b.scaleX, b.scaleY};
  }
  for (size_t i = 0; i < slots_.size(); ++i) {
    const SlotData& s = data_->slots[i];
    slots_[i] = {s.attachment.empty() ? nullptr : s.FindAttachment(s.attachment), s.color};
  }
}

// Starts the track at time 0, also when the same animation is already on it. On failure the track
// keeps what it was playing.
bool Skeleton::SetAnimation(int track, const std::string& name, bool loop) {
  if (!data_ || track < 0) return false;
  const AnimationData* animation = data_->FindAnimation(name);
  if (!animation) return false;
  tracks_[track] = Track{animation, 0, loop};
  return true;
}

void Skeleton::ClearTrack(int track) { tracks_.erase(track); }

void Skeleton::ClearTracks() { tracks_.clear(); }

void Skeleton::Update(float dt) {
  for (auto& [index, track] : tracks_) track.time += dt;
}

void Skeleton::Apply() {
  if (!data_) return;
  SetToSetupPose();
  for (const auto& [index, track] : tracks_) {
    float duration = track.animation->duration;
    float time = track.time;
    // A zero duration must not reach fmod, which would return NaN.
    if (duration <= 0) {
      time = 0;
    } else if (track.loop) {
      // With duration 2, time 5 becomes 1 and time -0.5 becomes 1.5. Time 2 becomes 0, so a loop
      // does not rest on its end.
      time = std::fmod(time, duration);
      if (time < 0) time += duration;
    } else {
      time = std::clamp(time, 0.0f, duration);
    }
    ApplyAnimation(*track.animation, time);
  }
  UpdateWorldTransforms();
}

// Values are set from the setup pose and not added to the current one, so when two tracks drive
// the same property the one applied later replaces the other. Whatever the animation has no
// timeline for stays as it was.
void Skeleton::ApplyAnimation(const AnimationData& animation, float time) {
  float v[4];
  for (const ValueTimeline& timeline : animation.values) {
    Sample(timeline, time, v);
    // Bone values are relative to the setup pose: angles and offsets add, scales multiply.
    switch (timeline.type) {
      case TimelineType::Rotate: {
        const BoneData& setup = data_->bones[timeline.target];
        bones_[timeline.target].rotation = setup.rotation + v[0];
        break;
      }
      case TimelineType::Translate: {
        const BoneData& setup = data_->bones[timeline.target];
        bones_[timeline.target].x = setup.x + v[0];
        bones_[timeline.target].y = setup.y + v[1];
        break;
      }
      case TimelineType::Scale: {
        const BoneData& setup = data_->bones[timeline.target];
        bones_[timeline.target].scaleX = setup.scaleX * v[0];
        bones_[timeline.target].scaleY = setup.scaleY * v[1];
        break;
      }
      case TimelineType::SlotColor:
        // Unlike bone values, a slot colour replaces the setup colour outright.
        slots_[timeline.target].color = {v[0], v[1], v[2], v[3]};
        break;
    }
  }
  const auto* first = data_->animations.data();
  // Only an animation stored in the current data has an entry in the flat table; its index comes
  // from its position in the vector. Others are looked up by name below.
  const bool ours = &animation >= first && &animation < first + data_->animations.size();
  size_t keys = ours ? animationKeys_[static_cast<size_t>(&animation - first)] : 0;
  for (const AttachmentTimeline& timeline : animation.attachments) {
    const size_t k = KeyAt(timeline.keys, time);
    if (ours) {
      slots_[timeline.slot].attachment = keyAttachments_[keys + k];
    } else {
      const AttachmentKey& key = timeline.keys[k];
      const SlotData& slot = data_->slots[timeline.slot];
      slots_[timeline.slot].attachment = key.attachment ? slot.FindAttachment(*key.attachment) : nullptr;
    }
    // Steps over this timeline's keys in the same order in which SetData filled the table.
    keys += timeline.keys.size();
  }
}

void Skeleton::UpdateWorldTransforms() {
  // Parents come before children in the data, so one pass in order sees every parent posed.
  for (size_t i = 0; i < bones_.size(); ++i) {
    const BonePose& p = bones_[i];
    Affine local = Affine::Compose({p.x, p.y}, p.rotation, {p.scaleX, p.scaleY});
    int parent = data_->bones[i].parent;
    // A child offset by (5, 0) from a parent at (10, 0) turned by 90 degrees ends up at (10, 5).
    world_[i] = parent < 0 ? local : world_[parent] * local;
  }
}

bool Skeleton::HasAnimation(std::string_view name) const { return data_ && data_->FindAnimation(name); }

std::vector<std::string> Skeleton::AnimationNames() const {
  std::vector<std::string> names;
  if (!data_) return names;
  for (const auto& a : data_->animations) names.push_back(a.name);
  return names;
}

std::string Skeleton::CurrentAnimation(int track) const {
  auto it = tracks_.find(track);
  return it == tracks_.end() ? std::string() : it->second.animation->name;
}

// The time is the running total, not wrapped or clamped, so it can exceed the animation's
// duration.
float Skeleton::TrackTime(int track) const {
  auto it = tracks_.find(track);
  return it == tracks_.end() ? 0.0f : it->second.time;
}

// An unknown bone gives the origin, which looks the same as a bone placed there.
Vec2 Skeleton::BoneWorldPosition(std::string_view bone) const {
  int i = data_ ? data_->FindBone(bone) : -1;
  return i < 0 ? Vec2{} : world_[i].Translation();
}

float Skeleton::BoneWorldRotation(std::string_view bone) const {
  int i = data_ ? data_->FindBone(bone) : -1;
  return i < 0 ? 0.0f : world_[i].RotationDegrees();
}

// Null stands both for an unknown slot and for one that shows nothing.
const AttachmentData* Skeleton::SlotAttachment(std::string_view slot) const {
  int i = data_ ? data_->FindSlot(slot) : -1;
  return i < 0 ? nullptr : slots_[i].attachment;
}

Color Skeleton::SlotColor(std::string_view slot) const {
  int i = data_ ? data_->FindSlot(slot) : -1;
  return i < 0 ? Color{} : slots_[i].color;
}

}  // namespace engine
