/*
 * Declares the grocery registration function; the registry type is only forward-declared.
 */
#pragma once

namespace engine {
class ComponentRegistry;
}

void RegisterGroceryComponents(engine::ComponentRegistry& registry);
