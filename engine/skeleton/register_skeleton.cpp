#include "engine/skeleton/register_skeleton.h"

#include "engine/registry.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_animator.h"
#include "engine/skeleton/skeleton_graphic.h"

namespace engine {

namespace {
// Looks follow their animator flags after the game's own per-frame work (start order 0 and
// below) has set them for the frame: a flag that the physics step clears and a component sets
// again in its update shows as set, whichever of the two objects comes first in the scene.
constexpr int kSkeletonAnimatorOrder = 100;
}  // namespace

void RegisterSkeletonComponents(ComponentRegistry& registry) {
  registry.Add<SkeletonAnimation>("SkeletonAnimation", 0);
  registry.Add<SkeletonGraphic>("SkeletonGraphic", 0);
  registry.Add<SkeletonAnimator>("SkeletonAnimator", kSkeletonAnimatorOrder);
}

}  // namespace engine
