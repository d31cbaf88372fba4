#pragma once
// A skeleton drawn in the world. Loads its skeleton when created, plays `animation` on track 0
// from Start, and advances and poses the skeleton every frame by the frame time times
// `timeScale`. The front end draws BuildDrawList(GetSkeleton()) scaled by `scale` (skeleton
// units to world units), mirrored when `flipX`, at the object's position, in `sortingOrder`.

#include <string>

#include "engine/component.h"
#include "engine/skeleton/skeleton.h"

namespace engine {

class SkeletonAnimation : public Component {
 public:
  SkeletonAsset skeleton;
  std::string animation;
  bool loop = true;
  float timeScale = 1;
  float scale = 1;
  int sortingOrder = 0;
  bool flipX = false;

  void Fields(FieldVisitor& v) override {
    v.Field("skeleton", skeleton);
    v.Field("animation", animation);
    v.Field("loop", loop);
    v.Field("timeScale", timeScale);
    v.Field("scale", scale);
    v.Field("sortingOrder", sortingOrder);
    v.Field("flipX", flipX);
  }

  void Awake() override;
  void CheckContent(const std::function<void(const std::string&, const std::string&)>& report) override;
  void Start() override;
  void Update() override;

  Skeleton& GetSkeleton() { return skeleton_; }
  const Skeleton& GetSkeleton() const { return skeleton_; }

 private:
  // Loads `skeleton` unless it is the name already tried, so a missing one is logged once.
  void LoadIfChanged();

  Skeleton skeleton_;
  std::string triedName_;
  bool tried_ = false;
};

}  // namespace engine
