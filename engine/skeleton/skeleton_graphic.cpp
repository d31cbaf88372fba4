/*
 * Keeps a widget's skeleton in step with its asset name and advances it once per frame. Initialize
 * and SetSkeletonData both end in Play, which starts the opening animation on track 0 and poses
 * the bones. built_ and builtName_ record what was last built, so Awake and Start do not build the
 * same name twice.
 */
#include "engine/skeleton/skeleton_graphic.h"

#include "engine/gameobject.h"
#include "engine/log.h"
#include "engine/skeleton/skeleton_asset_loading.h"
#include "engine/world.h"



namespace engine {

void SkeletonGraphic::Awake() { Initialize(false); }

// Fields set in code after AddComponent arrive after Awake; a changed name is picked up here.
void SkeletonGraphic::Start() { Initialize(builtName_ != skeletonDataAsset.name); }

void SkeletonGraphic::Update() {
  if (!skeleton_.HasData()) return;
  skeleton_.Update(static_cast<float>(world().time.deltaTime) * timeScale);
  skeleton_.Apply();
}

void SkeletonGraphic::Initialize(bool overwrite) {
  if (built_ && !overwrite) return;
  // Set before loading, so a name that fails in Awake is not tried again by Start.
  built_ = true;
  builtName_ = skeletonDataAsset.name;
  skeleton_.SetData(skeletonDataAsset.Empty() ? nullptr : LoadSkeletonFor(*this, skeletonDataAsset.name));
  Play();
}

bool SkeletonGraphic::SetSkeletonData(const std::string& name) {
  std::vector<std::string> errors;
  auto data = LoadSkeletonData(world().content(), name, &errors);
  for (const auto& e : errors) Log::Error(e);
  if (!data) return false;
  skeletonDataAsset.name = name;
  // Recorded as built, or a later Start would start the skeleton over.
  builtName_ = name;
  built_ = true;
  skeleton_.SetData(std::move(data));
  Play();
  return true;
}

void SkeletonGraphic::ClearSkeleton() {
  skeletonDataAsset = {};
  builtName_.clear();
  // An empty skeleton still counts as built; its cleared name matches the cleared asset.
  built_ = true;
  skeleton_.SetData(nullptr);
}

void SkeletonGraphic::Play() {
  if (!skeleton_.HasData()) return;
  // A missing animation is only logged: the skeleton stays and is still posed below.
  if (!startingAnimation.empty() && !skeleton_.SetAnimation(0, startingAnimation, startingLoop)) {
    Log::Errorf("%s: SkeletonGraphic: skeleton \"%s\" has no animation \"%s\"", gameObject()->Path().c_str(),
                skeletonDataAsset.name.c_str(), startingAnimation.c_str());
  }
  skeleton_.Apply();
}

}  // namespace engine

namespace engine {

void SkeletonGraphic::CheckContent(const std::function<void(const std::string&, const std::string&)>& report) {
  auto data = CheckedSkeleton(*this, skeletonDataAsset.name, "skeletonDataAsset", report);
  if (data && !startingAnimation.empty() && !Skeleton(data).HasAnimation(startingAnimation))
    report("/startingAnimation",
           "skeleton \"" + skeletonDataAsset.name + "\" has no animation \"" + startingAnimation + "\"");
}

}  // namespace engine
