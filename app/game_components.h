#pragma once
#include "engine/registry.h"

// Every component type scene files may name: the engine's and each game folder's.
void RegisterGameComponents(engine::ComponentRegistry& registry);
