// The story loader: the quest list, a quest record, a dialogue record and the cast, taken from one
// input as four parts split at NUL bytes (missing parts are missing files). Broken records give
// content errors, never a crash.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/game_components.h"
#include "engine/log.h"
#include "fuzz/memory_content.h"
#include "story/StoryDatabase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static engine::ComponentRegistry* registry = [] {
    engine::Log::SetQuiet(true);
    auto* r = new engine::ComponentRegistry;
    RegisterGameComponents(*r);
    return r;
  }();
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  const char* files[] = {"story/quests.json", "story/quests/q.json", "story/dialogues/d.json", "story/characters.json"};
  auto content = std::make_shared<MemoryContent>();
  for (const char* file : files) {
    if (rest.empty()) break;
    const size_t cut = rest.find('\0');
    content->files[file] = std::string(rest.substr(0, cut));
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
  }
  engine::World world(*registry, content);
  world.store.OpenInMemory();
  auto& db = StoryDatabase::Get(world);
  db.Dialogue(world, "d");
  for (const auto* quest : db.Quests()) (void)quest->name.size();
  return 0;
}
