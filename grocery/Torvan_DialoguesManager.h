#pragma once
// The shop's one voice channel: one line at a time. A line that arrives while another plays waits
// in the queue for at most its waiting time; a line marked instant cuts in and clears the queue.
// A line's words show in its speaker's speech bubble for exactly as long as it plays.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "grocery/ShopEffects.h"

class Torvan_DialoguesManager : public engine::Component {
 public:
  static inline Torvan_DialoguesManager* Instance = nullptr;
  // The queue is looked at for at most this many entries when a line ends.
  static constexpr int kMaxQueueLook = 101;

  struct AudioData {
    std::shared_ptr<const engine::AudioClip> audioClip;
    float maxWaitTime = 0;
    double WhenClipAdd = 0;  // game clock when queued
    std::string line;                  // the words spoken
    engine::Ref<SpeechBubble> bubble;  // where they are written while spoken; may be none
  };

  engine::Ref<engine::AudioSource> source;
  std::vector<AudioData> WaitingList;

  void Fields(engine::FieldVisitor& v) override { v.Field("source", source); }
  void Awake() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }

  void Play(std::shared_ptr<const engine::AudioClip> _clip, float _waitTime, bool _PlayNow,
            std::string line = {}, SpeechBubble* bubble = nullptr);
  void ManagerPlay(std::shared_ptr<const engine::AudioClip> c, std::string line = {}, SpeechBubble* bubble = nullptr);
  engine::Routine End(float wait);
  // Empties the queue and stops the line being spoken.
  void ShutDown();
  // The bubble showing the line being spoken, or null.
  SpeechBubble* Speaking() const { return speaking_.get(); }

 private:
  bool Playing() const;
  void ClearBubble();
  engine::RoutineHandle end_;
  engine::Ref<SpeechBubble> speaking_;
};
