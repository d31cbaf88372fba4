#pragma once
#include "engine/registry.h"

// Adds the story's component types with their start orders.
void RegisterStoryComponents(engine::ComponentRegistry& registry);
