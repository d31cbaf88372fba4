#pragma once
// Skeleton data: the shared, read-only description of a skeleton (bones, slots, attachments and
// animations) loaded from assets/skeletons/NAME.json. The format is described in
// docs/skeleton-format.md. Many Skeleton instances may share one SkeletonData.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content.h"
#include "engine/math.h"

namespace engine {

struct BoneData {
  std::string name;
  int parent = -1;  // index into SkeletonData::bones; always smaller than this bone's index
  float x = 0, y = 0;
  float rotation = 0;  // degrees, counter-clockwise
  float scaleX = 1, scaleY = 1;
  float length = 0;  // informational (tools and debug drawing)
};

enum class AttachmentType { Image, Rect, RoundedRect, Ellipse, Polygon };

// What a slot shows. Every kind is placed the same way: `offset` and `rotation` put the
// attachment's origin in its bone's space; for the rectangular kinds `pivot` (0..1 each way,
// (0, 0) the bottom-left corner) is the point of the box that sits on that origin.
struct AttachmentData {
  std::string name;
  AttachmentType type = AttachmentType::Image;
  std::string image;  // image asset name (Image only)
  float width = 0, height = 0;
  Vec2 offset;
  float rotation = 0;  // degrees
  Vec2 pivot{0.5f, 0.5f};
  float radius = 0;          // corner radius (RoundedRect)
  std::vector<Vec2> points;  // outline (Polygon), in attachment space
  Color color;               // tint of an image, fill of a shape
};

struct SlotData {
  std::string name;
  int bone = 0;
  std::string attachment;  // shown in the setup pose; empty shows nothing
  Color color;
  std::map<std::string, AttachmentData, std::less<>> attachments;

  const AttachmentData* FindAttachment(std::string_view attachmentName) const;
};

enum class CurveType { Linear, Stepped };

// One key of a bone or colour timeline. A key's curve shapes the way from it to the next key.
struct ValueKey {
  float time = 0;
  float values[4] = {0, 0, 0, 0};  // angle | x, y | r, g, b, a
  CurveType curve = CurveType::Linear;
};

enum class TimelineType { Rotate, Translate, Scale, SlotColor };

struct ValueTimeline {
  TimelineType type = TimelineType::Rotate;
  int target = 0;  // bone index, or slot index for SlotColor
  std::vector<ValueKey> keys;
};

struct AttachmentKey {
  float time = 0;
  std::optional<std::string> attachment;  // nullopt hides the slot
};

struct AttachmentTimeline {
  int slot = 0;
  std::vector<AttachmentKey> keys;
};

struct AnimationData {
  std::string name;
  float duration = 0;
  std::vector<ValueTimeline> values;
  std::vector<AttachmentTimeline> attachments;
};

struct SkeletonData {
  std::string file;                       // where it was loaded from (for messages)
  std::vector<BoneData> bones;            // parents come before their children
  std::vector<SlotData> slots;            // in draw order, back to front
  std::vector<AnimationData> animations;  // in name order

  int FindBone(std::string_view name) const;
  int FindSlot(std::string_view name) const;
  const AnimationData* FindAnimation(std::string_view name) const;
};

// How large a skeleton may be, checked from the counts of its lists before any is read (the
// game's own portraits have 16 bones, 16 slots and 117 keys in their largest animation).
struct SkeletonLimits {
  static constexpr size_t kBones = 256;
  static constexpr size_t kSlots = 256;
  static constexpr size_t kAttachments = 1024;     // over all slots
  static constexpr size_t kPolygonPoints = 1024;   // of one polygon
  static constexpr size_t kAnimations = 256;
  static constexpr size_t kKeys = 65536;           // over all timelines of all animations
};

// Parses skeleton JSON text. On any problem returns null and appends one line per problem to
// `errors` (when given) as "file: /json/pointer: problem".
std::shared_ptr<const SkeletonData> ParseSkeletonData(std::string_view text, const std::string& file,
                                                      std::vector<std::string>* errors);
// Reads and parses one file. A file that cannot be read gives null and one error line.
std::shared_ptr<const SkeletonData> LoadSkeletonDataFile(const std::filesystem::path& file,
                                                         std::vector<std::string>* errors);

// The skeleton named `name` from the content's skeletons/NAME.json, loaded once per process and
// shared afterwards. Null when there is no such file (no error line: the caller knows the name
// and logs) or when the file is broken (its problems are appended to `errors`).
std::shared_ptr<const SkeletonData> LoadSkeletonData(const Content& content, const std::string& name,
                                                     std::vector<std::string>* errors);
// The same from the content folder or archive at `assetsDir`.
std::shared_ptr<const SkeletonData> LoadSkeletonData(const std::filesystem::path& assetsDir, const std::string& name,
                                                     std::vector<std::string>* errors);
// The full content check's look at the images a skeleton's attachments draw: each must be there
// and be a whole PNG within the size limits. One "file: /attachments/...: problem" line each.
void CheckSkeletonImages(const Content& content, const SkeletonData& data, std::vector<std::string>& errors);
// Forgets every cached skeleton, so the next load reads the files again.
void ClearSkeletonDataCache();
// Forgets the cached skeletons nothing uses now (a low-memory warning); returns how many went.
size_t ReleaseUnusedSkeletonData();
size_t CachedSkeletonDataCount();

}  // namespace engine
