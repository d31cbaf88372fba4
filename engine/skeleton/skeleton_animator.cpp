#include "engine/skeleton/skeleton_animator.h"

#include "engine/gameobject.h"

namespace engine {

void SkeletonAnimator::Start() {
  // Both default to the nearest ones: the character's animator above, its skeleton below.
  if (!animator) animator = gameObject()->GetComponentInParent<Animator>();
  if (!skeleton) skeleton = gameObject()->GetComponentInChildren<SkeletonAnimation>(true);
  Update();
}

void SkeletonAnimator::Update() {
  auto* s = skeleton.get();
  if (!s) return;
  const std::string* wanted = &idle;
  if (auto* a = animator.get())
    for (const auto& state : states)
      if (a->GetBool(state.flag)) {
        wanted = &state.animation;
        break;
      }
  if (*wanted == playing_) return;
  if (s->GetSkeleton().SetAnimation(0, *wanted, true)) playing_ = *wanted;
}

}  // namespace engine
