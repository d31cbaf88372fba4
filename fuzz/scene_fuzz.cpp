// Scene files: any bytes given as a scene are built with every component type of the game and
// thrown away again; broken ones give content errors, never a crash.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/game_components.h"
#include "engine/log.h"
#include "engine/scene_loader.h"
#include "fuzz/memory_content.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static engine::ComponentRegistry* registry = [] {
    engine::Log::SetQuiet(true);
    auto* r = new engine::ComponentRegistry;
    RegisterGameComponents(*r);
    return r;
  }();
  auto content = std::make_shared<MemoryContent>();
  content->files["scenes/Fuzz.json"] = std::string(reinterpret_cast<const char*>(data), size);
  engine::World world(*registry, content);
  world.store.OpenInMemory();
  engine::SceneLoader::Check(world, "scenes/Fuzz.json");
  return 0;
}
