#pragma once
#include "engine/registry.h"

// Adds the street delivery game's component types.
void RegisterStreetComponents(engine::ComponentRegistry& registry);
