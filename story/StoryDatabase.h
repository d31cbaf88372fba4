#pragma once
// The story's authored records: the quest list, every quest and every dialogue asset, loaded once
// per run from assets/story/ and shared by all scenes (World::Shared). Quest records are read
// mostly; their two run-time flags revert only when the program starts again.
//
//   assets/story/characters.json         [ speaker, ... ]   the cast (story/Cast.h)
//   assets/story/quests.json             { "quests": ["q00_...", ...] }   the story in order
//   assets/story/quests/<name>.json      one quest record
//   assets/story/dialogues/<name>.json   { "dialogueDetails": [ line, ... ] }
//
// A line's voice is the sound asset voice/<dialogue>_<line> unless the line names its own clip.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/world.h"
#include "story/Cast.h"
#include "story/DialogueDetails.h"
#include "story/Zemo_QuestData.h"

class StoryDatabase {
 public:
  // Loads everything once; later calls return what was loaded. Problems are kept (Errors()).
  static StoryDatabase& Get(engine::World& world);

  const std::vector<Zemo_QuestData*>& Quests() const { return order_; }
  // The named dialogue asset, loading it on first use; null (with an error kept) if it is missing.
  const Zemo_DialogueData* Dialogue(engine::World& world, const std::string& name);
  // Resolves a list of names into assets, skipping missing ones.
  DialogueList Dialogues(engine::World& world, const std::vector<std::string>& names);
  const std::vector<engine::ContentError>& Errors() const { return errors_; }

 private:
  void Load(engine::World& world);
  bool loaded_ = false;
  Cast cast_;  // read first; the dialogues' lines are checked against it
  std::vector<std::unique_ptr<Zemo_QuestData>> quests_;
  std::vector<Zemo_QuestData*> order_;
  std::map<std::string, std::unique_ptr<Zemo_DialogueData>> dialogues_;
  std::vector<engine::ContentError> errors_;
};
