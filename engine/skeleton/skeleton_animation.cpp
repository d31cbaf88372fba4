/*
 * Turns a skeleton name into loaded data and an animation name into what plays on track 0, then
 * moves time on and poses again every frame.
 */
#include "engine/skeleton/skeleton_animation.h"

#include "engine/gameobject.h"
#include "engine/log.h"
#include "engine/skeleton/skeleton_asset_loading.h"
#include "engine/world.h"



namespace engine {

void SkeletonAnimation::LoadIfChanged() {
  // `tried_` tells "never tried" from "tried the empty name", since `triedName_` starts out empty
  // too.
  if (tried_ && triedName_ == skeleton.name) return;
  tried_ = true;
  triedName_ = skeleton.name;
  skeleton_.SetData(skeleton.Empty() ? nullptr : LoadSkeletonFor(*this, skeleton.name));
}

// Fields set in code after AddComponent arrive after Awake, so Start checks the name again.
void SkeletonAnimation::Awake() { LoadIfChanged(); }

void SkeletonAnimation::Start() {
  LoadIfChanged();
  if (!skeleton_.HasData()) return;
  if (!animation.empty() && !skeleton_.SetAnimation(0, animation, loop)) {
    Log::Errorf("%s: SkeletonAnimation: skeleton \"%s\" has no animation \"%s\"", gameObject()->Path().c_str(),
                skeleton.name.c_str(), animation.c_str());
  }
  // Runs even when the animation is unknown, so the bones are posed before the first Update.
  skeleton_.Apply();
}

void SkeletonAnimation::Update() {
  if (!skeleton_.HasData()) return;
  // A deltaTime of 0.02 with a timeScale of 0.5 advances the tracks by 0.01 seconds.
  skeleton_.Update(static_cast<float>(world().time.deltaTime) * timeScale);
  skeleton_.Apply();
}

}  // namespace engine

namespace engine {

void SkeletonAnimation::CheckContent(const std::function<void(const std::string&, const std::string&)>& report) {
  auto data = CheckedSkeleton(*this, skeleton.name, "skeleton", report);
  if (data && !animation.empty() && !Skeleton(data).HasAnimation(animation))
    report("/animation", "skeleton \"" + skeleton.name + "\" has no animation \"" + animation + "\"");
}

}  // namespace engine
