// The headless front end behind engine/platform.h, for builds without SDL2: no window, no
// sound device, no picture, a fixed frame time.

#include "engine/headless/headless_platform.h"
#include "engine/log.h"
#include "engine/platform.h"

namespace engine {

std::unique_ptr<Platform> MakePlatform(World&, const PlatformOptions& options) {
  if (!options.headless) Log::Warning("this build has no window; running headless");
  return std::make_unique<HeadlessPlatform>(options.fps.value_or(60));
}

std::filesystem::path ProgramFolder() { return {}; }
std::filesystem::path DataFolder() { return {}; }
std::shared_ptr<const Content> OpenNamedContent(const std::string& name, std::string* error) {
  if (error) *error = "cannot open \"" + name + "\": this build reads content from files only";
  return nullptr;
}

}  // namespace engine
