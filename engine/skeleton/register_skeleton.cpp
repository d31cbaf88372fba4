#include "engine/skeleton/register_skeleton.h"

#include "engine/registry.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_animator.h"
#include "engine/skeleton/skeleton_graphic.h"

namespace engine {

void RegisterSkeletonComponents(ComponentRegistry& registry) {
  registry.Add<SkeletonAnimation>("SkeletonAnimation", 0);
  registry.Add<SkeletonGraphic>("SkeletonGraphic", 0);
  registry.Add<SkeletonAnimator>("SkeletonAnimator", 0);
}

}  // namespace engine
