#pragma once
// One line of dialogue and the dialogue asset that holds a list of them.

#include <memory>
#include <string>
#include <vector>

#include "engine/fields.h"

// The speakers as the dialogue files name them. Everything else about a speaker (shown name,
// portrait, voice, walker) is in the cast, assets/story/characters.json (story/Cast.h), which
// must give every speaker a line names.
enum class Character {
  Kavel = 0,
  Atefe = 1,
  Esmal = 2,
  Esmal_Kotak = 3,
  Javad = 4,
  Khosro = 5,
  Payam = 6,
  ShagerdFarshForoosh = 7,
  Shagerd = 8,
  Police_1 = 9,
  Police_2 = 10,
  Ghasem = 11,
  Mirza = 12,
};

enum class Direction { Left = 0, Right = 1 };

enum class FaceState {
  Idle = 0,
  Asabani = 1,
  Narahat = 2,
  Khoshhal = 3,
  Tajob = 4,
  Fekr = 5,
  JavadIdle = 6,
  EsmalIdle = 7,
  EsmalIdle_Kotak = 8,
};

template <>
struct engine::EnumNames<Character> {
  static constexpr const char* list[] = {"Kavel",  "Atefe",    "Esmal",   "Esmal_Kotak", "Javad",
                                         "Khosro", "Payam",    "ShagerdFarshForoosh",   "Shagerd",
                                         "Police_1", "Police_2", "Ghasem", "Mirza"};
  static constexpr std::span<const char* const> names{list};
};
template <>
struct engine::EnumNames<Direction> {
  static constexpr const char* list[] = {"Left", "Right"};
  static constexpr std::span<const char* const> names{list};
};
template <>
struct engine::EnumNames<FaceState> {
  static constexpr const char* list[] = {"Idle", "Asabani", "Narahat", "Khoshhal", "Tajob",
                                         "Fekr", "JavadIdle", "EsmalIdle", "EsmalIdle_Kotak"};
  static constexpr std::span<const char* const> names{list};
};

struct DialogueDetails {
  Character character = Character::Kavel;
  Direction direction = Direction::Left;
  FaceState faceState = FaceState::Idle;
  engine::AudioClipAsset dialogueClip;  // the line's voice; generated from the text by the build
  std::string dialogueText;
  bool onPhone = false;  // the speaker is not there but on the phone: the box shows a call

  void Fields(engine::FieldVisitor& v) {
    v.Field("character", character);
    v.Field("direction", direction);
    v.Field("faceState", faceState);
    v.Field("dialogueClip", dialogueClip);
    v.Field("dialogueText", dialogueText);
    v.Field("onPhone", onPhone);
  }
};

struct Zemo_DialogueData {
  std::string name;  // the asset's name: assets/story/dialogues/<name>.json
  std::vector<DialogueDetails> dialogueDetails;

  void Fields(engine::FieldVisitor& v) { v.Field("dialogueDetails", dialogueDetails); }
};

// Every dialogue is passed around as a list of dialogue assets.
using DialogueList = std::vector<const Zemo_DialogueData*>;

// A line's voice: the clip loaded with the dialogue, or else the sound it names, loaded now. Null
// for a line without a voice, and for a voice that fails to load (logged with the clip's name).
std::shared_ptr<const engine::AudioClip> LoadVoice(engine::World& world, const DialogueDetails& line);

// The skeleton asset of a speaker's portrait, from the cast (null for a speaker it lacks), and the
// face animation of a face.
const char* PortraitSkeletonName(Character character);
const char* FaceAnimationName(FaceState face);
