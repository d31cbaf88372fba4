/*
 * Reads the story's records into objects the database owns and hands out plain pointers to them.
 * Get runs Load on first use; Load reads the cast, then the quest list, then each quest, whose
 * dialogue names are resolved through the caching Dialogue. Problems are gathered in errors_ while
 * loading goes on, except that an unusable quest list ends it. The free functions above the
 * class's methods turn a line's clip, speaker and face into what is played or drawn.
 */
#include "story/StoryDatabase.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/scene_loader.h"

std::shared_ptr<const engine::AudioClip> LoadVoice(engine::World& world, const DialogueDetails& line) {
  // Covers two cases: a clip already loaded is returned as it is, and a line that names no clip
  // gives null without an error.
  if (line.dialogueClip.clip || line.dialogueClip.Empty()) return line.dialogueClip.clip;
  std::string problem;
  auto clip = engine::LoadSoundAsset(world, line.dialogueClip.name, problem);
  // No problem named: the voice is still on its way (World::ArrivesLater), and the line is silent.
  if (!clip && !problem.empty()) engine::Log::Errorf("voice \"%s\" not played: %s", line.dialogueClip.name.c_str(), problem.c_str());
  return clip;
}

const char* PortraitSkeletonName(Character character) {
  const CastMember* member = Cast::Current().Find(character);
  // The result points into the cast member's own string, so it must not be kept longer than that
  // member.
  return member ? member->portrait.c_str() : nullptr;
}

const char* FaceAnimationName(FaceState face) {
  switch (face) {
    case FaceState::Idle:
      return "idle-adi";
    case FaceState::Asabani:
      return "idle-asabani";
    case FaceState::Narahat:
      return "idle-narahat";
    case FaceState::Khoshhal:
      return "idle-khande";
    case FaceState::Tajob:
      return "idle-tajob";
    case FaceState::Fekr:
      return "idle-fekr";
    case FaceState::JavadIdle:
    case FaceState::EsmalIdle:
      return "idle-adi-1";
    case FaceState::EsmalIdle_Kotak:
      return "idle-adi-2";
  }
  // Reached only by a value that has no case above, such as a new enumerator not yet given one; it
  // gets the ordinary idle face.
  return "idle-adi";
}

StoryDatabase& StoryDatabase::Get(engine::World& world) {
  auto& db = world.Shared<StoryDatabase>();
  if (!db.loaded_) db.Load(world);
  return db;
}

void StoryDatabase::Load(engine::World& world) {
  // Set before anything is read, so a load that returns early is not repeated, and its errors
  // added again, at every Get.
  loaded_ = true;
  const engine::Content& content = world.content();
  // The speakers first: the dialogues read below are checked against them.
  cast_ = Cast::Read(content, world.CheckingContent(), errors_);
  // SpeakerName and PortraitSkeletonName look speakers up in the current cast, not through this
  // database.
  Cast::MakeCurrent(cast_);
  const std::string listPath = "story/quests.json";
  const std::string listFile = content.Where(listPath);
  std::string text;
  if (!content.Read(listPath, text)) {
    errors_.push_back({listFile, "/", "the quest list cannot be read"});
    return;
  }
  // With exceptions turned off, malformed text gives a discarded value instead of a throw. The
  // tests below must keep their order, since indexing by key is only valid on an object.
  auto list = nlohmann::json::parse(text, nullptr, false);
  if (list.is_discarded() || !list.is_object() || !list.contains("quests") || !list["quests"].is_array()) {
    errors_.push_back({listFile, "/quests", "expected a list of quest names"});
    return;
  }
  for (size_t i = 0; i < list["quests"].size(); ++i) {
    const auto& entry = list["quests"][i];
    if (!entry.is_string()) {
      errors_.push_back({listFile, "/quests/" + std::to_string(i), "expected a quest name"});
      // A skipped entry takes no place in order_. If entry 2 is not a string, entry 3 becomes
      // quest 2, while error paths go on using the position in the file.
      continue;
    }
    auto quest = std::make_unique<Zemo_QuestData>();
    quest->name = entry.get<std::string>();
    const std::string path = "story/quests/" + quest->name + ".json";
    const std::string file = content.Where(path);
    auto problems = engine::ReadRecordFile(world, path, *quest);
    errors_.insert(errors_.end(), problems.begin(), problems.end());
    // Missing names are reported and left out, so the resolved list can be shorter than the list
    // of names; k stays the name's place in the record.
    auto resolve = [&](const std::vector<std::string>& names, DialogueList& out, const char* field) {
      out.clear();
      for (size_t k = 0; k < names.size(); ++k) {
        if (const auto* d = Dialogue(world, names[k])) {
          out.push_back(d);
        } else {
          errors_.push_back({file, std::string("/") + field + "/" + std::to_string(k),
                             "no dialogue \"" + names[k] + "\" (" +
                                 content.Where("story/dialogues/" + names[k] + ".json") + ")"});
        }
      }
    };
    resolve(quest->beforeBuyDialogueNames, quest->beforeBuyDialogues, "beforeBuyDialogues");
    resolve(quest->afterBuyDialogueNames, quest->afterBuyDialogues, "afterBuyDialogues");
    resolve(quest->dontHaveEnoughCoinDialogueNames, quest->dontHaveEnoughCoinDialogues, "dontHaveEnoughCoinDialogues");
    if (quest->spawnPoints.size() < quest->spawnedCharacters.size())
      errors_.push_back({file, "/spawnPoints", "fewer spawn points than spawned characters"});
    // A quest with problems is still added, which keeps the indices of those after it. The pointer
    // stays good after the move below, because only ownership moves, not the quest.
    order_.push_back(quest.get());
    quests_.push_back(std::move(quest));
  }
}

const Zemo_DialogueData* StoryDatabase::Dialogue(engine::World& world, const std::string& name) {
  // Each dialogue is read and checked once, however many quests name it, and all of them share one
  // object. A missing file is not remembered, so asking for it again looks again.
  if (auto it = dialogues_.find(name); it != dialogues_.end()) return it->second.get();
  const engine::Content& content = world.content();
  const std::string path = "story/dialogues/" + name + ".json";
  if (!content.Exists(path)) return nullptr;
  const std::string file = content.Where(path);
  auto dialogue = std::make_unique<Zemo_DialogueData>();
  dialogue->name = name;
  // Lines name their voice by convention; read the record first, then fill in missing clips.
  auto problems = engine::ReadRecordFile(world, path, *dialogue);
  for (size_t i = 0; i < dialogue->dialogueDetails.size(); ++i) {
    auto& line = dialogue->dialogueDetails[i];
    // A line that names its own clip keeps it and skips the voice checks below.
    if (!line.dialogueClip.Empty()) continue;
    // Voices are made by the build from the lines themselves and decoded when first spoken;
    // here they need only exist.
    line.dialogueClip.name = "voice/" + name + "_" + std::to_string(i);
    const std::string voice = "sounds/" + line.dialogueClip.name + ".ogg";
    std::string problem;
    // A voice that comes after the start may not be here yet; the build checked it.
    if (!content.Exists(voice) && !world.ArrivesLater(voice))
      problems.push_back({file, "/dialogueDetails/" + std::to_string(i),
                          "missing voice \"" + line.dialogueClip.name + "\" (" + content.Where(voice) + ")"});
    else if (world.CheckingContent() && !engine::SoundAssetReadable(world, line.dialogueClip.name, problem))
      problems.push_back({file, "/dialogueDetails/" + std::to_string(i), problem});
  }
  // Every speaker must be in the cast, which names the portrait (opened by the full check when the
  // cast was read) and the voice. A cast file that cannot be used at all is one error, not one a line.
  if (cast_.Readable())
    for (size_t i = 0; i < dialogue->dialogueDetails.size(); ++i) {
      const Character who = dialogue->dialogueDetails[i].character;
      if (cast_.Find(who)) continue;
      const auto& ids = engine::EnumNames<Character>::names;
      // The enumerator's value is its index in the names list, so both must keep the same order. A
      // value past the end is reported as "?".
      const size_t k = static_cast<size_t>(who);
      problems.push_back({file, "/dialogueDetails/" + std::to_string(i) + "/character",
                          "\"" + std::string(k < ids.size() ? ids[k] : "?") + "\" is not in the cast (" +
                              content.Where(Cast::kFile) + ")"});
    }
  errors_.insert(errors_.end(), problems.begin(), problems.end());
  // Taken before ownership moves into the map. The map holds pointers, so dialogues handed out
  // earlier stay where they are as more are added.
  const Zemo_DialogueData* raw = dialogue.get();
  dialogues_[name] = std::move(dialogue);
  return raw;
}

DialogueList StoryDatabase::Dialogues(engine::World& world, const std::vector<std::string>& names) {
  DialogueList out;
  // Missing names are dropped without a gap, so positions in the result need not match those in
  // names.
  for (const auto& n : names)
    if (const auto* d = Dialogue(world, n)) out.push_back(d);
  return out;
}
