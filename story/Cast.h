#pragma once
// The story's speakers, each written once in assets/story/characters.json: the id the dialogue
// lines name (a `Character`), the name the dialogue box and the history show, the portrait
// skeleton, the voice tools/voicegen speaks the lines in, and the walking skeleton the town scene
// script gives the speaker's street figure. The game reads the file when the story loads; the
// voice and the walker are for the build's tools and are only checked for being there here.
//
// The `Character` enum stays as the numbering the dialogue records bind by name; everything said
// about a speaker comes from this file, and a line whose speaker has no entry is a content error.

#include <string>
#include <vector>

#include "engine/content.h"
#include "engine/world.h"
#include "story/DialogueDetails.h"

struct CastMember {
  Character id = Character::Kavel;
  std::string name;      // as the dialogue box shows it (Persian)
  std::string portrait;  // skeleton asset of the portrait in the dialogue box
  std::string walker;    // skeleton asset of the figure in the street; empty: none
};

class Cast {
 public:
  static constexpr const char* kFile = "story/characters.json";

  // Reads the cast from `content`, appending each problem to `errors` as file, JSON pointer and
  // problem. With `full`, every portrait is also opened, images and all, so that a dialogue
  // never finds one broken.
  static Cast Read(const engine::Content& content, bool full, std::vector<engine::ContentError>& errors);

  // The speaker's entry; null when the cast has none.
  const CastMember* Find(Character who) const;
  const std::vector<CastMember>& Members() const { return members_; }
  // False when the file itself could not be used (missing, not JSON, not a list): its lines are
  // then not blamed one by one for speakers the cast lacks.
  bool Readable() const { return readable_; }

  // The cast of the story loaded last. The speaker's name and portrait are asked by free
  // functions (`SpeakerName`, `PortraitSkeletonName`) from the dialogue box and the history;
  // before any story has loaded the cast is empty and they answer "no such speaker". Their texts
  // stay valid until the next story loads.
  static const Cast& Current();
  static void MakeCurrent(Cast cast);

 private:
  std::vector<CastMember> members_;
  bool readable_ = false;
};
