/*
 * Plays voice clips one at a time through a single source and keeps the speaker's bubble in step
 * with them. Play starts a line at once, queues it or cuts in; ManagerPlay starts the clip and the
 * End routine, which waits out the clip's length, clears the bubble and starts the next queued
 * line that hasn't waited too long.
 */
#include "grocery/Torvan_DialoguesManager.h"

#include "engine/world.h"

bool Torvan_DialoguesManager::Playing() const {
  auto* s = source.get();
  return s && s->isPlaying();
}

void Torvan_DialoguesManager::Play(std::shared_ptr<const engine::AudioClip> _clip, float _waitTime, bool _PlayNow,
                                   std::string line, SpeechBubble* bubble) {
  if (!_clip) return;
  if (Playing()) {
    if (!_PlayNow) {
      WaitingList.push_back({std::move(_clip), _waitTime, world().time.time, std::move(line), bubble});
      return;
    }
    WaitingList.clear();
    if (auto* s = source.get()) s->Stop();
  }
  ManagerPlay(std::move(_clip), std::move(line), bubble);
}

void Torvan_DialoguesManager::ClearBubble() {
  if (auto* b = speaking_.get()) b->Clear();
  speaking_ = nullptr;
}

void Torvan_DialoguesManager::ManagerPlay(std::shared_ptr<const engine::AudioClip> c, std::string line,
                                          SpeechBubble* bubble) {
  // Left running, the previous line's End would wake during the new clip, clear its bubble and
  // start a queued line over it.
  StopRoutine(end_);
  // The line cut off, or ended, takes its words with it.
  ClearBubble();
  auto* s = source.get();
  if (!s || !c) return;
  // Read before the clip is moved into the source, since c is empty after that.
  float length = c->length();
  s->SetClip(std::move(c));
  s->Play();
  if (bubble && !line.empty()) {
    bubble->Say(line);
    speaking_ = bubble;
  }
  end_ = StartRoutine(End(length));
}

engine::Routine Torvan_DialoguesManager::End(float wait) {
  co_await engine::WaitSeconds(wait);
  ClearBubble();
  for (int looked = 0; looked < kMaxQueueLook && !WaitingList.empty(); ++looked) {
    AudioData next = WaitingList.front();
    WaitingList.erase(WaitingList.begin());
    // A line queued at 10 with a wait of 2 still plays at 12; at 12.5 it is dropped and the loop
    // tries the next one.
    if (world().time.time <= next.WhenClipAdd + next.maxWaitTime) {
      // ManagerPlay stops this routine: nothing may run after it.
      ManagerPlay(std::move(next.audioClip), std::move(next.line), next.bubble.get());
      co_return;
    }
  }
}

void Torvan_DialoguesManager::ShutDown() {
  WaitingList.clear();
  StopRoutine(end_);
  ClearBubble();
  if (auto* s = source.get()) s->Stop();
}
