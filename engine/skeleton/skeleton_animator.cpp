/*
 * Compares the animation wanted now with the one last started and switches track 0 only when they
 * differ; the content check tests the same names against the skeleton's data beforehand.
 */
#include "engine/skeleton/skeleton_animator.h"

#include "engine/gameobject.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/world.h"

namespace engine {

void SkeletonAnimator::CheckContent(const std::function<void(const std::string&, const std::string&)>& report) {
  const SkeletonAnimation* s = skeleton ? skeleton.get() : gameObject()->GetComponentInChildren<SkeletonAnimation>(true);
  if (!s || s->skeleton.Empty()) return;
  // Null for the error list: this check reports animation names only, not the problems of the
  // skeleton file.
  auto data = LoadSkeletonData(world().content(), s->skeleton.name, nullptr);
  if (!data) return;  // the skeleton's own check names the missing file
  Skeleton probe(data);
  for (size_t i = 0; i < states.size(); ++i)
    if (!probe.HasAnimation(states[i].animation))
      report("/states/" + std::to_string(i) + "/animation",
             "skeleton \"" + s->skeleton.name + "\" has no animation \"" + states[i].animation + "\"");
  if (!idle.empty() && !probe.HasAnimation(idle))
    report("/idle", "skeleton \"" + s->skeleton.name + "\" has no animation \"" + idle + "\"");
}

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
        // The first true flag ends the search, so with both "run" and "walk" set the default list
        // gives "run".
        wanted = &state.animation;
        break;
      }
  // SetAnimation starts from time 0, so calling it every frame would hold the animation at its
  // start.
  if (*wanted == playing_) return;
  // Remembered only on success; a refused name is tried again on the next Update.
  if (s->GetSkeleton().SetAnimation(0, *wanted, true)) playing_ = *wanted;
}

}  // namespace engine
