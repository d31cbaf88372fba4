#pragma once
#include "engine/registry.h"

// Adds the apprentice's component types.
void RegisterApprenticeComponents(engine::ComponentRegistry& registry);
