#pragma once
#include "engine/registry.h"

// Adds the component types of this folder ("Kavel.PersianLang", "ConvertFa").
void RegisterTextComponents(engine::ComponentRegistry& registry);
