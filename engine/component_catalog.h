#pragma once
// What a content author may write: every registered component type with its fields (and their
// kinds) and the methods a scene's events may call, read from the same Fields(FieldVisitor&)
// declarations that load scenes. `kavel --list-components` prints it; docs/components.md is it.

#include <map>
#include <string>
#include <vector>

#include "engine/registry.h"

namespace engine {

class Content;

// Which scenes name each component type, so an author can tell the live types from those kept
// for completeness that no scene uses.
struct SceneUsage {
  std::map<std::string, std::vector<std::string>> scenesOf;  // type name -> scenes, in list order
  std::vector<std::string> checkedOnly;                      // scenes checked but never loaded in play
  bool read = false;                                         // false: no scenes were read, say nothing
};

// Reads the named scenes (`scenes/<name>.json`) and records the component types each names. A
// scene that is missing or does not parse is skipped: the content check is where it is reported.
SceneUsage ReadSceneUsage(const Content& content, const std::vector<std::string>& played,
                          const std::vector<std::string>& checkedOnly);

// The catalog as Markdown, types in alphabetical order, each with the scenes that use it.
std::string ComponentCatalog(const ComponentRegistry& registry, const SceneUsage& usage = {});

}  // namespace engine
