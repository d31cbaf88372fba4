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

// How deep objects may nest in a scene file (the game's own scenes go 6 deep).
inline constexpr int kMostSceneDepth = 64;

class SceneLoader {
 public:
  // Builds the scene's objects into the world (no lifecycle calls yet: the caller wakes the
  // returned components). On errors nothing is left in the world.
  // `file` is a content path ("scenes/Town.json").
  static std::vector<ContentError> Load(World& world, const std::string& file, std::vector<Component*>& created);
  // Builds and throws away: the content checks alone.
  static std::vector<ContentError> Check(World& world, const std::string& file);
  // A copy of an object's subtree, woken; references into the subtree point at the copies.
  static GameObject* Clone(World& world, GameObject* original, GameObject* parent);
  // Fields of a component as JSON (references as object paths, assets by name).
  static nlohmann::json DumpFields(Component& component);
  // The whole tree of loaded objects, for --dump.
  static nlohmann::json DumpObjects(const World& world);
};

// How a JSON value's kind reads in an error message ("a text", "a list", ...).
std::string DescribeJsonValue(const nlohmann::json& value);

// Reads an authored record (a JSON object) into a type with Fields(FieldVisitor&): values and
// assets are checked, unknown keys are errors. Object references in records are not resolved.
std::vector<ContentError> ReadRecord(World& world, const nlohmann::json& value, const std::string& file,
                                     const std::string& pointer, StructAdapter& record);
// The same from a content file ("story/quests/Q1.json"); a missing or unparsable file is one error.
std::vector<ContentError> ReadRecordFile(World& world, const std::string& file, StructAdapter& record);

template <HasFields T>
std::vector<ContentError> ReadRecordFile(World& world, const std::string& file, T& record) {
  struct Adapter final : StructAdapter {
    T& r;
    explicit Adapter(T& x) : r(x) {}
    void VisitFields(FieldVisitor& v) override { r.Fields(v); }
  } adapter(record);
  return ReadRecordFile(world, file, static_cast<StructAdapter&>(adapter));
}

// A sound asset by name (decoded once per run); null with `problem` set when missing or broken,
// null with `problem` empty when its file comes later and is not here yet (World::ArrivesLater).
std::shared_ptr<const AudioClip> LoadSoundAsset(World& world, const std::string& name, std::string& problem);
// Whether a sound asset's file is one that comes after the start (here yet or not).
bool SoundAssetArrivesLater(const World& world, const std::string& name);

// Decoded sounds kept for reuse, and letting go of those nothing holds (a low-memory warning);
// returns how many went.
size_t CachedSoundCount();
size_t ReleaseUnusedSounds();

// Whether a sound asset exists and its file opens as sound, without decoding it.
bool SoundAssetReadable(World& world, const std::string& name, std::string& problem);

// Methods a component offers to events, by name.
std::map<std::string, MethodEntry> MethodsOf(Component& component);

}  // namespace engine
