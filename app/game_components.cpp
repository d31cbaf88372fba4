#include "app/game_components.h"

#include "core/register_core.h"
#include "text/register_text.h"

void RegisterGameComponents(engine::ComponentRegistry& registry) {
  engine::RegisterEngineComponents(registry);
  RegisterCoreComponents(registry);
  RegisterTextComponents(registry);
}
