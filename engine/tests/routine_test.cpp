/*
 * Tests how coroutine routines live and die with the component that started them. Small coroutines
 * leave traces in flags or a vector owned by the test, and the tests step the world frame by frame
 * and read those traces. The flags are passed as pointers, so they must outlive the routine.
 */
#include "engine/log.h"
#include "world_fixture.h"

using engine::NextFrame;
using engine::Routine;
using engine::WaitSeconds;

namespace {

// Sets a flag when destroyed, so a test sees that a routine's locals were cleaned up.
struct Sentinel {
  bool* flag;
  ~Sentinel() { *flag = true; }
};

// The sentinel lives in the coroutine frame, so `cleaned` turns true both when the routine
// finishes and when it is stopped at its wait; `done` turns true only if it got past the wait.
Routine WaitThenMark(double seconds, bool* done, bool* cleaned) {
  Sentinel s{cleaned};
  co_await WaitSeconds(seconds);
  *done = true;
}

Routine Inner(std::vector<int>* trace) {
  trace->push_back(2);
  co_await NextFrame();
  trace->push_back(3);
}

Routine Outer(std::vector<int>* trace) {
  trace->push_back(1);
  co_await Inner(trace);
  trace->push_back(4);
}

}  // namespace

TEST_F(WorldTest, GameTimeWaitsFreezeAtTimeScaleZero) {
  auto* p = world->CreateObject("O")->AddComponent<Probe>();
  bool done = false, cleaned = false;
  p->StartRoutine(WaitThenMark(2, &done, &cleaned));
  world->time.timeScale = 0;
  Step(600);  // ten real seconds, paused
  EXPECT_FALSE(done);
  world->time.timeScale = 1;
  // 119 frames are about 1.98 s of game time, just short of the 2 s wait. Two more make about 2.02
  // s, so rounding in 1/60 cannot decide the result.
  Step(119);
  EXPECT_FALSE(done);
  Step(2);
  EXPECT_TRUE(done);
  EXPECT_TRUE(cleaned);
}

TEST_F(WorldTest, RoutinesEndWithTheirOwnerHiddenOrDestroyed) {
  for (bool destroy : {false, true}) {
    auto* o = world->CreateObject("O");
    auto* p = o->AddComponent<Probe>();
    bool done = false, cleaned = false;
    auto handle = p->StartRoutine(WaitThenMark(1, &done, &cleaned));
    Step(10);
    EXPECT_TRUE(handle.Running());
    if (destroy) world->Destroy(o);
    else o->SetActive(false);
    Step(1);
    EXPECT_FALSE(handle.Running());
    EXPECT_TRUE(cleaned) << "locals are destroyed when the routine ends";
    if (!destroy) o->SetActive(true);
    // Two seconds is twice the routine's wait, so a routine that came back when its object was
    // shown again would have set `done` by now.
    Step(120);
    EXPECT_FALSE(done) << (destroy ? "destroyed" : "hidden");
  }
}

TEST_F(WorldTest, AwaitedRoutinesRunAtOnceAndResumeTheirCaller) {
  auto* p = world->CreateObject("O")->AddComponent<Probe>();
  std::vector<int> trace;
  p->StartRoutine(Outer(&trace));
  EXPECT_EQ(trace, (std::vector<int>{1, 2}));  // ran up to the inner routine's first wait
  Step();
  // One frame is enough for both: when Inner ends, Outer goes on in the same step and adds its 4.
  EXPECT_EQ(trace, (std::vector<int>{1, 2, 3, 4}));
}

namespace {
Routine HideSelfThenContinue(engine::GameObject* o, bool* after, bool* cleaned) {
  Sentinel s{cleaned};
  co_await NextFrame();
  o->SetActive(false);  // ends this very routine while it runs
  // The routine is already stopped when it reaches this wait, so nothing after it may run.
  co_await NextFrame();
  *after = true;
}
}  // namespace

TEST_F(WorldTest, ARoutineThatHidesItsOwnObjectEndsSafely) {
  auto* o = world->CreateObject("O");
  auto* p = o->AddComponent<Probe>();
  bool after = false, cleaned = false;
  p->StartRoutine(HideSelfThenContinue(o, &after, &cleaned));
  Step(3);
  EXPECT_FALSE(after);
  EXPECT_TRUE(cleaned);
  EXPECT_EQ(world->scheduler.Count(), 0u);
}

TEST_F(WorldTest, HiddenComponentsCannotStartRoutines) {
  auto* o = world->CreateObject("O");
  auto* p = o->AddComponent<Probe>();
  o->SetActive(false);
  bool done = false, cleaned = false;
  engine::LogCapture capture;
  // Even a wait of zero must not run, as the start itself is refused: the handle is not running
  // and the reason is logged.
  auto handle = p->StartRoutine(WaitThenMark(0, &done, &cleaned));
  EXPECT_FALSE(handle.Running());
  EXPECT_TRUE(capture.Contains("routine not started"));
}
