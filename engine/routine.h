#pragma once
// Routines: C++20 coroutines owned by a component and stepped by the world's scheduler once a
// frame, after Update. A routine runs at once when started, up to its first wait.
//
//   Routine Fade() {
//     co_await WaitSeconds(2);        // scaled game time: frozen at time scale 0
//     co_await WaitRealSeconds(1);    // unscaled time
//     co_await NextFrame();
//     co_await WaitUntil([&] { return done; });
//     co_await OtherRoutine();        // runs the inner routine to its end
//   }
//
// A routine ends when its owner is destroyed or its owner's object is hidden. Ending destroys the
// coroutine frame, which runs the destructors of its locals; a routine that ends itself while it is
// running (by hiding its own object, say) is destroyed as soon as it suspends.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>
#include <memory>
#include <vector>

namespace engine {

class Component;
class Scheduler;

enum class WaitKind : uint8_t { None, GameTime, RealTime, NextFrame, Until, Inner };

class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double until = 0;
    uint64_t frame = 0;
    std::function<bool()> predicate;
    std::coroutine_handle<promise_type> inner;
    Scheduler* scheduler = nullptr;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }
  Handle handle() const { return handle_; }

  // Awaiting a routine runs it as an inner step of the awaiting one.
  bool await_ready() const noexcept { return Done(); }
  void await_suspend(Handle outer) noexcept { outer.promise().wait = WaitKind::Inner, outer.promise().inner = handle_; }
  void await_resume() const noexcept {}

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Awaitables. Each records in the awaiting routine's promise what it waits for; the scheduler
// decides when to resume.
struct WaitSeconds {
  double seconds;
  explicit WaitSeconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitRealSeconds {
  double seconds;
  explicit WaitRealSeconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> predicate;
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const { return predicate(); }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};

// A started routine, as its starter may keep it to stop it later. Reads as finished once the
// routine has ended for any reason.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  bool Running() const;
  uint64_t Id() const { return id_; }

 private:
  friend class Scheduler;
  RoutineHandle(Scheduler* s, uint64_t id) : scheduler_(s), id_(id) {}
  Scheduler* scheduler_ = nullptr;
  uint64_t id_ = 0;
};

class Scheduler {
 public:
  Scheduler() = default;
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Time the waits compare against; set by the frame loop before stepping.
  void SetNow(double gameTime, double realTime, uint64_t frame) {
    gameTime_ = gameTime;
    realTime_ = realTime;
    frame_ = frame;
  }
  double GameTime() const { return gameTime_; }
  double RealTime() const { return realTime_; }
  uint64_t Frame() const { return frame_; }

  // Runs the routine up to its first wait and keeps it if it has not finished.
  RoutineHandle Start(Component* owner, Routine routine);
  // Steps every routine whose wait is over (routines started during this call wait for the next).
  void Step();
  void Stop(const RoutineHandle& handle);
  // Ends every routine of these owners.
  void StopOwnedBy(const Component* owner);
  void StopAll();
  bool IsRunning(uint64_t id) const;
  size_t Count() const;

 private:
  struct Entry {
    uint64_t id = 0;
    Component* owner = nullptr;
    Routine root;
    bool running = false;  // on the call stack right now
    bool stopped = false;  // ended; the frame is destroyed once it is off the stack
  };
  bool Ready(const Routine::promise_type& p) const;
  // Resumes the entry as far as it goes this step; returns true once it has finished.
  bool Advance(Entry& e);
  void Drop(size_t index);
  void Compact();

  std::vector<std::unique_ptr<Entry>> entries_;
  double gameTime_ = 0, realTime_ = 0;
  uint64_t frame_ = 0;
  uint64_t nextId_ = 1;
  int stepping_ = 0;
  bool needsCompact_ = false;
};

}  // namespace engine
