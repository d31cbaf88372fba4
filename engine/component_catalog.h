#pragma once
// What a content author may write: every registered component type with its fields (and their
// kinds) and the methods a scene's events may call, read from the same Fields(FieldVisitor&)
// declarations that load scenes. `kavel --list-components` prints it; docs/components.md is it.

#include <string>

#include "engine/registry.h"

namespace engine {

// The catalog as Markdown, types in alphabetical order.
std::string ComponentCatalog(const ComponentRegistry& registry);

}  // namespace engine
