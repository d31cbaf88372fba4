/*
 * Resumes coroutines when their waits are over. An awaitable's await_suspend writes the kind of
 * wait and its end into the routine's promise; Ready compares that with the time set by SetNow,
 * and Advance resumes the routine until it waits again or ends. Start and Step both go through
 * Advance. Stopping merely marks an entry, and Compact destroys marked ones once stepping_ is back
 * at 0, so no coroutine frame is destroyed while its code is on the stack.
 */
#include "engine/routine.h"

#include <algorithm>

#include "engine/log.h"

namespace engine {
namespace {
// The scheduler that is resuming a routine right now; awaitables read the current time from it.
thread_local Scheduler* g_current = nullptr;
}  // namespace

// Returning from here takes the coroutine to its final suspend point, so it counts as done and a
// routine awaiting it carries on.
void Routine::promise_type::unhandled_exception() {
  // Game logic does not throw; an exception escaping a routine ends only that routine.
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Errorf("routine ended by an exception: %s", e.what());
  } catch (...) {
    Log::Error("routine ended by an unknown exception");
  }
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.wait = WaitKind::GameTime;
  // The end is stored as an absolute time: 2 seconds asked for at game time 10 end at 12.
  p.until = (g_current ? g_current->GameTime() : 0) + seconds;
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.wait = WaitKind::RealTime;
  p.until = (g_current ? g_current->RealTime() : 0) + seconds;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.wait = WaitKind::NextFrame;
  p.frame = g_current ? g_current->Frame() : 0;
}

void WaitUntil::await_suspend(Routine::Handle h) noexcept {
  auto& p = h.promise();
  p.wait = WaitKind::Until;
  p.predicate = std::move(predicate);
}

bool RoutineHandle::Running() const { return scheduler_ && scheduler_->IsRunning(id_); }

Scheduler::~Scheduler() { StopAll(); }

bool Scheduler::Ready(const Routine::promise_type& p) const {
  switch (p.wait) {
    case WaitKind::None:
      return true;
    case WaitKind::GameTime:
      return gameTime_ >= p.until;
    case WaitKind::RealTime:
      return realTime_ >= p.until;
    case WaitKind::NextFrame:
      return frame_ > p.frame;
    case WaitKind::Until:
      return !p.predicate || p.predicate();
    case WaitKind::Inner:
      return !p.inner || p.inner.done();
  }
  return true;
}

bool Scheduler::Advance(Entry& e) {
  // Kept and put back at the end because a running routine may start another, which nests a second
  // Advance inside this one.
  Scheduler* previous = std::exchange(g_current, this);
  e.running = true;
  bool finished = false;
  for (;;) {
    // Find the innermost routine of the chain: the one that actually waits.
    Routine::Handle h = e.root.handle();
    // If A awaits B and B waits for a time, this stops at B. Once B is done the walk stops at A,
    // whose Inner wait Ready then finds over, so A goes on in the same step.
    while (h.promise().wait == WaitKind::Inner && h.promise().inner && !h.promise().inner.done())
      h = h.promise().inner;
    auto& p = h.promise();
    if (!Ready(p)) break;
    // Cleared before resuming, because the next co_await writes its own wait into this promise.
    p.wait = WaitKind::None;
    p.predicate = nullptr;
    p.inner = {};
    h.resume();
    if (e.stopped) break;
    if (e.root.Done()) {
      finished = true;
      break;
    }
    // Go on when the resumed routine finished (its outer one continues now) or started an
    // inner routine (which runs at once, up to its first wait).
    if (!h.done() && h.promise().wait != WaitKind::Inner) break;
  }
  e.running = false;
  g_current = previous;
  return finished || e.stopped;
}

RoutineHandle Scheduler::Start(Component* owner, Routine routine) {
  if (!routine.Valid()) return {};
  auto entry = std::make_unique<Entry>();
  entry->id = nextId_++;
  entry->owner = owner;
  entry->root = std::move(routine);
  Entry* e = entry.get();
  entries_.push_back(std::move(entry));
  RoutineHandle handle(this, e->id);
  // The entry must outlive the call even if the routine stops itself: the raised stepping_ keeps
  // Compact from freeing it. Being on the heap, it also stays put when the routine starts others
  // and entries_ grows.
  ++stepping_;
  bool finished = Advance(*e);
  --stepping_;
  if (finished) {
    e->stopped = true;
    needsCompact_ = true;
  }
  if (stepping_ == 0) Compact();
  return handle;
}

void Scheduler::Step() {
  ++stepping_;
  size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& e = *entries_[i];
    if (e.stopped || e.running) continue;
    if (Advance(e)) {
      e.stopped = true;
      needsCompact_ = true;
    }
  }
  --stepping_;
  if (stepping_ == 0) Compact();
}

void Scheduler::Compact() {
  if (!needsCompact_) return;
  needsCompact_ = false;
  // Destroying a frame may run destructors that start or stop routines; take the dead ones out
  // first, then let them go.
  std::vector<std::unique_ptr<Entry>> dead;
  auto keep = std::stable_partition(entries_.begin(), entries_.end(),
                                    [](const std::unique_ptr<Entry>& e) { return !e->stopped || e->running; });
  for (auto it = keep; it != entries_.end(); ++it) dead.push_back(std::move(*it));
  entries_.erase(keep, entries_.end());
  // Raised so that a stop made by a destructor during the clear only marks its entry; the call
  // below then removes it.
  ++stepping_;
  dead.clear();
  --stepping_;
  if (stepping_ == 0 && needsCompact_) Compact();
}

void Scheduler::Stop(const RoutineHandle& handle) {
  if (handle.scheduler_ != this) return;
  for (auto& e : entries_)
    if (e->id == handle.id_ && !e->stopped) {
      e->stopped = true;
      needsCompact_ = true;
    }
  if (stepping_ == 0) Compact();
}

void Scheduler::StopOwnedBy(const Component* owner) {
  bool any = false;
  for (auto& e : entries_)
    if (e->owner == owner && !e->stopped) {
      e->stopped = true;
      any = true;
    }
  if (!any) return;
  needsCompact_ = true;
  if (stepping_ == 0) Compact();
}

void Scheduler::StopAll() {
  for (auto& e : entries_) e->stopped = true;
  needsCompact_ = true;
  if (stepping_ == 0) Compact();
}

// A marked entry reads as not running even before it is removed, and so does an id that is no
// longer in the list.
bool Scheduler::IsRunning(uint64_t id) const {
  for (const auto& e : entries_)
    if (e->id == id) return !e->stopped;
  return false;
}

size_t Scheduler::Count() const {
  size_t n = 0;
  for (const auto& e : entries_)
    if (!e->stopped) ++n;
  return n;
}

}  // namespace engine
