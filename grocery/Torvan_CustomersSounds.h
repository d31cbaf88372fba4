#pragma once
// One kind of customer's voice: a few lines for each mood, spoken through the shop's one voice
// channel (Torvan_DialoguesManager), with their words for the speaker's speech bubble.

#include <string>
#include <vector>

#include "engine/component.h"

class SpeechBubble;

class Torvan_CustomersSounds : public engine::Component {
 public:
  // A customer's mood, which picks the line: a greeting, a complaint as they give up waiting,
  // thanks as they are served.
  enum class CustomerState { Hi = 0, AngryLeft = 1, ThanksLeft = 2 };

  struct Dialogue {
    CustomerState customerState = CustomerState::Hi;
    std::vector<engine::AudioClipAsset> audioClips;  // variants of the line; one is picked
    std::vector<std::string> lines;                  // the words of each variant, in the same order
    float waitingTime = 2;                           // seconds the line may wait in the queue
    bool instant = false;                            // cuts in over whatever is playing
    void Fields(engine::FieldVisitor& v);
  };

  std::vector<Dialogue> dialogs;

  void Fields(engine::FieldVisitor& v) override { v.Field("dialogs", dialogs); }
  void CheckContent(const std::function<void(const std::string&, const std::string&)>& report) override;

  // Speaks one line of the first entry for the mood, its words shown in `bubble` (if any) while it
  // is spoken; a mood without an entry, or an entry without clips, stays silent.
  void PlaySound(CustomerState mood, SpeechBubble* bubble = nullptr);
};

template <>
struct engine::EnumNames<Torvan_CustomersSounds::CustomerState> {
  static constexpr const char* list[] = {"Hi", "AngryLeft", "ThanksLeft"};
  static constexpr std::span<const char* const> names{list};
};

inline void Torvan_CustomersSounds::Dialogue::Fields(engine::FieldVisitor& v) {
  v.Field("customerState", customerState);
  v.Field("audioClips", audioClips);
  v.Field("lines", lines);
  v.Field("waitingTime", waitingTime);
  v.Field("instant", instant);
}
