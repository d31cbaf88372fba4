// The skeleton loader: any bytes as a skeleton file; a skeleton that loads is also posed through
// each of its animations.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::Log::SetQuiet(true);
    return true;
  }();
  (void)quiet;
  std::vector<std::string> errors;
  auto skeleton = engine::ParseSkeletonData(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json",
                                            &errors);
  if (!skeleton) return 0;
  engine::Skeleton posed(skeleton);
  for (const auto& animation : skeleton->animations) {
    if (!posed.SetAnimation(0, animation.name, true)) continue;
    for (int i = 0; i < 4; ++i) {
      posed.Update(0.37f);
      posed.Apply();
    }
  }
  return 0;
}
