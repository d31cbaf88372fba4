#pragma once
#include "engine/registry.h"

// Adds the component types of this folder with their start orders.
void RegisterTownComponents(engine::ComponentRegistry& registry);
