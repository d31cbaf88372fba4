#pragma once
// Scene files (assets/scenes/<name>.json) to objects, and objects back to JSON.
//
//   { "objects": [ { "name": "Player", "active": true, "position": [0, -2, 0],
//                    "rotationY": 0, "scale": [1, 1, 1], "keepAlive": false,
//                    "components": [ { "type": "PlayerMovement", "_speed": 4 } ],
//                    "children": [ ... ] } ] }
//
// Every problem is collected as "file: /json/pointer: problem" and reported together.

#include <filesystem>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/world.h"

namespace engine {

class SceneLoader {
 public:
  // Builds the scene's objects into the world (no lifecycle calls yet: the caller wakes the
  // returned components). On errors nothing is left in the world.
  static std::vector<ContentError> Load(World& world, const std::filesystem::path& file,
                                        std::vector<Component*>& created);
  // Builds and throws away: the content checks alone.
  static std::vector<ContentError> Check(World& world, const std::filesystem::path& file);
  // A copy of an object's subtree, woken; references into the subtree point at the copies.
  static GameObject* Clone(World& world, GameObject* original, GameObject* parent);
  // Fields of a component as JSON (references as object paths, assets by name).
  static nlohmann::json DumpFields(Component& component);
  // The whole tree of loaded objects, for --dump.
  static nlohmann::json DumpObjects(const World& world);
};

// Methods a component offers to events, by name.
std::map<std::string, MethodEntry> MethodsOf(Component& component);

}  // namespace engine
