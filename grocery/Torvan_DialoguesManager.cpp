/*
 * Play starts a line, queues it or lets it cut in; ManagerPlay sets a timer of the clip's length,
 * and End then starts the first queued line that is still in time.
 */
#include "grocery/Torvan_DialoguesManager.h"

#include "engine/world.h"

bool Torvan_DialoguesManager::Playing() const {
  auto* s = source.get();
  return s && s->isPlaying();
}

void Torvan_DialoguesManager::Play(std::shared_ptr<const engine::AudioClip> _clip, float _waitTime, bool _PlayNow) {
  if (!_clip) return;
  if (Playing()) {
    if (!_PlayNow) {
      WaitingList.push_back({std::move(_clip), _waitTime, world().time.time});
      return;
    }
    WaitingList.clear();
    if (auto* s = source.get()) s->Stop();
  }
  ManagerPlay(std::move(_clip));
}

void Torvan_DialoguesManager::ManagerPlay(std::shared_ptr<const engine::AudioClip> c) {
  // The old timer must go first, or it could fire during the new line and start a queued one over
  // it.
  StopRoutine(end_);
  auto* s = source.get();
  if (!s || !c) return;
  float length = c->length();
  s->SetClip(std::move(c));
  s->Play();
  end_ = StartRoutine(End(length));
}

engine::Routine Torvan_DialoguesManager::End(float wait) {
  co_await engine::WaitSeconds(wait);
  for (int looked = 0; looked < kMaxQueueLook && !WaitingList.empty(); ++looked) {
    AudioData next = WaitingList.front();
    WaitingList.erase(WaitingList.begin());
    // Expired lines are dropped: one queued at 10 with a wait of 2 may still start at 12, not
    // later.
    if (world().time.time <= next.WhenClipAdd + next.maxWaitTime) {
      // ManagerPlay stops this routine: nothing may run after it.
      ManagerPlay(std::move(next.audioClip));
      co_return;
    }
  }
}

void Torvan_DialoguesManager::ShutDown() {
  WaitingList.clear();
  if (auto* s = source.get()) s->Stop();
}
