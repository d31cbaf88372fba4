#pragma once
// Registers the skeleton components under the names scene files use.

namespace engine {

class ComponentRegistry;

// "SkeletonAnimation" and "SkeletonGraphic", both at start order 0.
void RegisterSkeletonComponents(ComponentRegistry& registry);

}  // namespace engine
