#pragma once
// Skeleton loading for components: the world's assets, with problems logged.

#include <functional>
#include <memory>
#include <string>

#include "engine/skeleton/skeleton_data.h"

namespace engine {

class Component;

// The skeleton `name` from the component's world assets. A missing skeleton logs one error line
// naming the component's object; a broken file logs each of its problems. Null in both cases.
std::shared_ptr<const SkeletonData> LoadSkeletonFor(const Component& component, const std::string& name);

// For content checks: the skeleton a field names, with each problem of its file reported against
// that field. Null for an empty name or a missing or broken file.
std::shared_ptr<const SkeletonData> CheckedSkeleton(
    const Component& component, const std::string& name, const char* field,
    const std::function<void(const std::string&, const std::string&)>& report);

}  // namespace engine
