/*
 * Fetches a component's skeleton through LoadSkeletonData, which shares parsed files, and passes
 * on the problems found: to the log for a running scene, or to a report callback for content
 * checks.
 */
#include "engine/skeleton/skeleton_asset_loading.h"

#include "engine/gameobject.h"
#include "engine/log.h"
#include "engine/world.h"

namespace engine {

std::shared_ptr<const SkeletonData> LoadSkeletonFor(const Component& component, const std::string& name) {
  std::vector<std::string> errors;
  auto data = LoadSkeletonData(component.world().content(), name, &errors);
  for (const auto& e : errors) Log::Error(e);
  // LoadSkeletonData adds no problem for a missing file or an empty name, so null with an empty
  // list means that nothing was found.
  if (!data && errors.empty()) {
    Log::Errorf("%s: %s: no skeleton named \"%s\" (skeletons/%s.json)", component.gameObject()->Path().c_str(),
                component.TypeName().c_str(), name.c_str(), name.c_str());
  }
  return data;
}

std::shared_ptr<const SkeletonData> CheckedSkeleton(
    const Component& component, const std::string& name, const char* field,
    const std::function<void(const std::string&, const std::string&)>& report) {
  if (name.empty()) return nullptr;
  std::vector<std::string> errors;
  auto data = LoadSkeletonData(component.world().content(), name, &errors);
  // Image problems are reported too, but the skeleton is still returned.
  if (data) CheckSkeletonImages(component.world().content(), *data, errors);
  for (const auto& e : errors) report(std::string("/") + field, e);
  return data;
}

}  // namespace engine
