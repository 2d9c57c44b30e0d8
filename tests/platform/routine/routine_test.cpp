/*
 * Drives the engine frame by frame and checks when routines and delayed calls run, what ends them,
 * and how their slots and frame memory are used again. The routines are coroutines on Worker and
 * Looper that write to a log or count their resumes. A test starts one, advances time with Step or
 * Simulate, and compares the log or counter with the frames or seconds that went by. The last two
 * tests turn to FramePool and watch its count of heap allocations.
 */
#include <gtest/gtest.h>

#include "platform/data/TypeRegistry.h"
#include "platform/engine/Time.h"
#include "platform/routine/FramePool.h"
#include "platform/routine/Waits.h"
#include "platform/scene/AsyncOperation.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;

namespace {

// The log is the evidence: a routine appends to it before or after a wait, so the entries show how
// far the body got and in what order.
class Worker : public Component {
 public:
  std::vector<std::string> log;
  int calls = 0;

  // Logs before each wait and once more after the last, so a full run needs count frames after the
  // start: Steps(2) logs step0 at once, step1 in the first frame and done in the second.
  Routine Steps(int count) {
    for (int i = 0; i < count; ++i) {
      log.push_back("step" + std::to_string(i) + "@" + std::to_string(Time::FrameCount()));
      co_await NextFrame{};
    }
    log.push_back("done");
  }
  Routine Timed(float seconds) {
    WaitForSeconds wait(seconds);  // one wait object, awaited again and again
    for (int i = 0; i < 3; ++i) {
      co_await wait;
      log.push_back("t" + std::to_string(i));
    }
  }
  // The condition keeps the pointer, not the value, so it reads the flag afresh at each test. The
  // int must stay alive for as long as the routine waits.
  Routine Until(int* flag) {
    co_await WaitUntil([flag] { return *flag != 0; });
    log.push_back("released@" + std::to_string(Time::FrameCount()));
  }
  Routine Fixed() {
    co_await NextFixedStep{};
    log.push_back("fixed");
  }
  // Takes the address of the handle because the body's first part runs inside StartRoutine, before
  // the caller has a handle to store. *self may therefore be read only after the first wait.
  Routine StopsItself(RoutineHandle* self) {
    log.push_back("before");
    co_await NextFrame{};
    // Stopping from inside does not cut the body off here: it runs on to its next co_await and is
    // not resumed from there. The handle must already count as ended, or the next line logs an
    // entry the test does not expect.
    engine().Routines().Stop(*self);
    if (engine().Routines().IsRunning(*self)) log.push_back("still running");
    co_await NextFrame{};
    log.push_back("after");  // never reached
  }
  // The pointer is taken by value, so the coroutine frame owns a share and the operation outlives
  // the wait even if the caller lets go of it.
  Routine Awaits(std::shared_ptr<AsyncOperation> op) {
    co_await op;
    log.push_back("op done");
  }
  // Waits first, so that the exception comes out of a resume during a frame and not out of the
  // StartRoutine call.
  Routine Throws() {
    co_await NextFrame{};
    throw std::runtime_error("boom");
  }
  // Bound to the name "Ping" in RegisterTypes, which is how the delayed calls by name reach it.
  void Ping() { ++calls; }
};

/// Starts, from its first frame update, a routine that counts its resumes while it waits again and
/// again the same way (or a delayed call of no delay that schedules itself again); it gives up after
/// 100, so a wait that never yields cannot freeze the test.
class Looper : public Component {
 public:
  enum class Wait { NextFrame, ZeroSeconds, Condition, DelayedCall };
  Wait wait = Wait::NextFrame;
  int resumes = 0;
  // Starting from an update means the first wait begins while a frame is still being processed.
  // That is the case where a wait could wrongly be served again in the same frame.
  void OnUpdate() override {
    if (started_) return;
    started_ = true;
    if (wait == Wait::DelayedCall)
      CallAgain();
    else
      engine().StartRoutine(*this, Loop(wait));
  }

 private:
  // The call passes this as its owner, so destroying the Looper drops the pending call. Without an
  // owner the lambda would run on a dead object.
  void CallAgain() {
    engine().CallLater(0.0f, [this] {
      if (++resumes < 100) CallAgain();
    }, this);
  }
  // Exactly one of the three conditions holds for a given kind, so each pass waits once and then
  // counts one resume.
  Routine Loop(Wait kind) {
    for (int i = 0; i < 100; ++i) {
      if (kind == Wait::NextFrame) co_await NextFrame{};
      if (kind == Wait::ZeroSeconds) co_await WaitForSeconds(0);
      if (kind == Wait::Condition) co_await WaitUntil([] { return true; });
      ++resumes;
    }
  }
  bool started_ = false;
};

class RoutineTest : public EngineFixture {
 protected:
  void RegisterTypes(TypeRegistry& types) override { types.Component<Worker>("Worker").Operation("Ping", &Worker::Ping); }
  void SetUp() override {
    // The engine has to exist before Create can make an object in it, so the base set-up comes
    // first.
    EngineFixture::SetUp();
    w = Create("W")->AddComponent<Worker>();
  }
  Worker* w = nullptr;
};

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenOncePerFrame) {
  engine().StartRoutine(*w, w->Steps(2));
  // Already logged before any Step: StartRoutine itself runs the body up to its first co_await, at
  // frame count 0.
  EXPECT_EQ(w->log, (std::vector<std::string>{"step0@0"}));
  Step();
  Step();
  EXPECT_EQ(w->log, (std::vector<std::string>{"step0@0", "step1@1", "done"}));
  EXPECT_EQ(engine().Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, AWaitBegunInAFrameNeverResumesInItSoALoopOfWaitsResumesOnceAFrame) {
  for (const Looper::Wait wait :
       {Looper::Wait::NextFrame, Looper::Wait::ZeroSeconds, Looper::Wait::Condition, Looper::Wait::DelayedCall}) {
    SCOPED_TRACE(static_cast<int>(wait));
    auto* looper = Create("Looper")->AddComponent<Looper>();
    looper->wait = wait;
    Step();  // starts in the update, waits at once
    EXPECT_EQ(looper->resumes, 0);
    for (int frame = 1; frame <= 3; ++frame) {
      Step();
      EXPECT_EQ(looper->resumes, frame);
    }
    // The loop is far from its 100 passes, so the object is removed before the next kind of wait
    // gets its turn.
    engine().DestroyImmediate(looper->gameObject());
  }
}

TEST_F(RoutineTest, AStaleHandleNeverReachesTheRoutineThatReusedItsSlot) {
  const RoutineHandle first = engine().StartRoutine(*w, w->Steps(1));
  Step();  // it ends; its slot is free
  ASSERT_FALSE(engine().Routines().IsRunning(first));
  const RoutineHandle second = engine().StartRoutine(*w, w->Steps(3));
  EXPECT_FALSE(engine().Routines().IsRunning(first));
  // The slot now belongs to the second routine. Stop has to notice that the handle is from an
  // earlier use and leave the slot alone.
  engine().Routines().Stop(first);
  EXPECT_TRUE(engine().Routines().IsRunning(second));
  // Steps(3) waits three times, so done appears in the third frame.
  Step(3);
  EXPECT_EQ(w->log.back(), "done");
}

TEST_F(RoutineTest, DeactivatingTheOwnerEndsEveryOneOfItsRoutines) {
  RoutineHandle handles[3];
  for (auto& h : handles) h = engine().StartRoutine(*w, w->Steps(5));
  // Drops the three step0 entries written at the start. Whatever shows up later can only come from
  // a resume.
  w->log.clear();
  w->gameObject().SetActive(false);
  for (const auto& h : handles) EXPECT_FALSE(engine().Routines().IsRunning(h));
  EXPECT_EQ(engine().Routines().RunningCount(), 0u);
  // Switching the object back on must not revive the ended routines, so the log stays empty over
  // the next three frames.
  w->gameObject().SetActive(true);
  Step(3);
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty log.
  EXPECT_TRUE(w->log.empty()) << w->log.front();
}

TEST_F(RoutineTest, StoppingSomeOfAnOwnersRoutinesLeavesItsListWhole) {
  // Stopped from the middle and the end of the owner's list, their slots then serve another owner.
  const RoutineHandle first = engine().StartRoutine(*w, w->Steps(5));
  const RoutineHandle middle = engine().StartRoutine(*w, w->Steps(5));
  engine().StartRoutine(*w, w->Steps(5));
  engine().Routines().Stop(middle);
  engine().Routines().Stop(first);
  auto* other = Create("Other")->AddComponent<Worker>();
  // These two starts can take over the slots just given up. If w's list still pointed at those
  // slots, deactivating w would end routines of the other worker.
  const RoutineHandle others[] = {engine().StartRoutine(*other, other->Steps(5)), engine().StartRoutine(*other, other->Steps(5))};
  w->gameObject().SetActive(false);
  for (const RoutineHandle& h : others) EXPECT_TRUE(engine().Routines().IsRunning(h)) << "another owner's routine was stopped";
  // The two that remain are the other worker's; w's third routine ended with the deactivation.
  EXPECT_EQ(engine().Routines().RunningCount(), 2u);
}

TEST_F(RoutineTest, ReusableWaitForSecondsUsesSimulatedTime) {
  engine().StartRoutine(*w, w->Timed(0.5f));
  // The totals are 0.45, 0.55 and 1.55 s, while the three waits end near 0.5, 1.0 and 1.5 s. The
  // checks keep some distance from the due times because waits end on whole frames. A wait object
  // that kept its first due time would let t1 and t2 through too early.
  Simulate(0.45f);
  EXPECT_TRUE(w->log.empty());
  Simulate(0.1f);
  EXPECT_EQ(w->log, (std::vector<std::string>{"t0"}));
  Simulate(1.0f);
  EXPECT_EQ(w->log, (std::vector<std::string>{"t0", "t1", "t2"}));
}

TEST_F(RoutineTest, AWaitOrCallDueExactlyAtAFramesTimeRunsInThatFrame) {
  int calls = 0;
  engine().StartRoutine(*w, w->Timed(0.25f));
  engine().CallLater(0.25f, [&] { ++calls; });
  // 0.125 and 0.25 are exact in binary, so two steps add up to the due time with no rounding. A
  // comparison that demanded more than the due time would run both one frame late.
  engine().Step(0.125f);
  EXPECT_TRUE(w->log.empty());
  EXPECT_EQ(calls, 0);
  engine().Step(0.125f);  // the frame's time is 0.25 exactly
  EXPECT_EQ(w->log, (std::vector<std::string>{"t0"}));
  EXPECT_EQ(calls, 1);
}

TEST_F(RoutineTest, ConditionIsTestedEachFrameFromTheNext) {
  int flag = 1;  // already true: still waits for the next frame
  engine().StartRoutine(*w, w->Until(&flag));
  EXPECT_TRUE(w->log.empty());
  Step();
  EXPECT_EQ(w->log, (std::vector<std::string>{"released@1"}));
}

TEST_F(RoutineTest, FixedStepWaitResumesAfterAFixedStep) {
  engine().StartRoutine(*w, w->Fixed());
  Step();  // 1/60 s: no fixed step of 0.02 s yet
  EXPECT_TRUE(w->log.empty());
  // Two frames make about 0.033 s, which is past the first fixed step at 0.02 s.
  Step();
  EXPECT_EQ(w->log, (std::vector<std::string>{"fixed"}));
}

TEST_F(RoutineTest, StopByHandleAndFromInside) {
  RoutineHandle h = engine().StartRoutine(*w, w->Steps(10));
  engine().Routines().Stop(h);
  EXPECT_FALSE(engine().Routines().IsRunning(h));
  engine().Routines().Stop(h);  // stale handle: nothing happens
  // Steps(10) logged step0 when it started; clearing it leaves the log to the next routine.
  w->log.clear();
  RoutineHandle self;
  // The handle is stored once StartRoutine returns, and the routine reads it through the pointer
  // in the following frame.
  self = engine().StartRoutine(*w, w->StopsItself(&self));
  Step(4);
  // Neither "still running" nor "after" appears: the handle was dead right after Stop, and the
  // body was not resumed past its next wait.
  EXPECT_EQ(w->log, (std::vector<std::string>{"before"}));
  EXPECT_EQ(engine().Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, WaitsForAnAsynchronousOperation) {
  auto op = std::make_shared<AsyncOperation>();
  engine().StartRoutine(*w, w->Awaits(op));
  Step(2);
  EXPECT_TRUE(w->log.empty());
  // Completed between frames; the next Step brings the routine back.
  op->Complete(true);
  Step();
  EXPECT_EQ(w->log, (std::vector<std::string>{"op done"}));
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
  w->gameObject().SetActive(false);
  const RoutineHandle h = engine().StartRoutine(*w, w->Steps(1));
  EXPECT_FALSE(h.Valid());
  // Calling Steps only creates the routine; its body has not begun. The empty log shows that the
  // refused start did not even run it to the first wait.
  EXPECT_TRUE(w->log.empty());
  EXPECT_EQ(log().Count(LogLevel::Warning), 1);

  // Active itself, under an inactive parent: inactive all the same.
  w->gameObject().SetActive(true);
  GameObject* parent = Create("Parent");
  w->transform().SetParent(&parent->transform());
  parent->SetActive(false);
  EXPECT_FALSE(engine().StartRoutine(*w, w->Steps(1)).Valid());
  EXPECT_TRUE(w->log.empty());
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutine) {
  // Both routines share an owner and wait for the same frame. The throw happens in the first one,
  // and Steps(3) still needs two more frames after it to reach done.
  engine().StartRoutine(*w, w->Throws());
  engine().StartRoutine(*w, w->Steps(3));
  Step(4);
  EXPECT_TRUE(log().Contains("boom"));
  EXPECT_EQ(w->log.back(), "done");
}

TEST_F(RoutineTest, DelayedCallsRunInDueOrderAndCanBeCancelled) {
  std::vector<int> order;
  // Scheduled as 3, 1, 2, so a queue that ran calls in the order they were made would fail.
  engine().CallLater(0.3f, [&] { order.push_back(3); });
  engine().CallLater(0.1f, [&] { order.push_back(1); });
  const auto cancelled = engine().CallLater(0.2f, [&] { order.push_back(2); });
  engine().Delayed().Cancel(cancelled);
  Simulate(0.5f);
  EXPECT_EQ(order, (std::vector<int>{1, 3}));
}

TEST_F(RoutineTest, DelayedCallsOfAGoneOwnerAndStaleHandlesLeaveTheOtherCallsAlone) {
  int owned = 0, later = 0;
  // A call with no delay still waits for the next frame. Its handle is kept past its run on
  // purpose, to serve as the stale one below.
  const auto ran = engine().CallLater(0.0f, [&] { ++owned; }, w);
  Step();
  ASSERT_EQ(owned, 1);
  engine().DestroyImmediate(w->gameObject());  // cancels its calls, one of which has already run
  // New calls take the freed slots: a stale handle or a second release must not touch them.
  engine().CallLater(0.1f, [&] { ++later; });
  engine().CallLater(0.1f, [&] { ++later; });
  engine().Delayed().Cancel(ran);
  // Both new calls are still pending, so neither the owner's destruction nor the stale Cancel took
  // one of them away.
  EXPECT_EQ(engine().Delayed().PendingCount(), 2u);
  Simulate(0.2f);
  EXPECT_EQ(later, 2);
  EXPECT_EQ(engine().Delayed().PendingCount(), 0u);

  // A call cancelled before it was due: its due time must not fire the call given its slot next.
  const auto cancelled = engine().CallLater(0.1f, [&] { ADD_FAILURE() << "a cancelled call ran"; });
  engine().Delayed().Cancel(cancelled);
  engine().CallLater(0.5f, [&] { ++later; });
  // 0.3 s goes past the cancelled call's due time of 0.1 but not the new call's 0.5, so the count
  // stays at 2. The next 0.3 s makes 0.6 and brings it to 3.
  Simulate(0.3f);
  EXPECT_EQ(later, 2);
  Simulate(0.3f);
  EXPECT_EQ(later, 3);
}

TEST_F(RoutineTest, DelayedCallByOperationName) {
  engine().CallLater(*w, "Ping", 0.25f);
  Simulate(0.2f);
  EXPECT_EQ(w->calls, 0);
  Simulate(0.1f);
  EXPECT_EQ(w->calls, 1);

  // An unknown name is reported when the call is scheduled: no frame runs between this line and
  // the check.
  engine().CallLater(*w, "NoSuchOperation", 0.1f);
  EXPECT_TRUE(log().Contains("has no operation \"NoSuchOperation\""));
}

TEST_F(RoutineTest, DelayedCallOfADestroyedOwnerIsDropped) {
  engine().CallLater(*w, "Ping", 0.1f);
  bool ran = false;
  engine().CallLater(0.1f, [&] { ran = true; }, w);
  // Both forms of call are tied to the worker here, one by name and one through the owner
  // argument. From this point w dangles, so the result is read from a local flag and not from
  // w->calls.
  engine().DestroyImmediate(w->gameObject());
  Simulate(0.3f);
  EXPECT_FALSE(ran);
}

TEST_F(RoutineTest, DelayedCallScheduledFromACallRunsLater) {
  int runs = 0;
  std::function<void()> again;
  engine().CallLater(0.0f, [&] {
    ++runs;
    engine().CallLater(0.0f, [&] { ++runs; });
  });
  Step();
  // A zero-delay call made while calls are being run is not picked up in the same frame. If it
  // were, runs would be 2 here, and a call that rescheduled itself could keep a frame from ending.
  EXPECT_EQ(runs, 1);
  Step();
  EXPECT_EQ(runs, 2);
}

TEST_F(RoutineTest, RoutineFramesComeBackFromThePoolOnceWarm) {
  // Three routines are alive together in each round and all have ended when it returns, so a round
  // needs three frames of one size and gives them all back.
  const auto playRound = [&] {
    for (int i = 0; i < 3; ++i) engine().StartRoutine(*w, w->Steps(1));
    Step();
    Step();
    ASSERT_EQ(engine().Routines().RunningCount(), 0u);
  };
  playRound();
  // The first round may have to ask the heap for its frames. The count is taken after it, and five
  // more rounds must not raise it.
  const std::size_t warm = FramePool::HeapAllocations();
  for (int round = 0; round < 5; ++round) playRound();
  EXPECT_EQ(FramePool::HeapAllocations(), warm);
}

TEST_F(RoutineTest, FramePoolKeepsBlocksReadyAndSendsOversizedFramesToTheHeap) {
  constexpr std::size_t kFrame = 300;
  FramePool::KeepFree(4, kFrame);
  // Read after KeepFree, because making the blocks ready may itself use the heap.
  const std::size_t kept = FramePool::HeapAllocations();
  std::vector<void*> blocks;
  for (int i = 0; i < 4; ++i) blocks.push_back(FramePool::Allocate(kFrame));
  EXPECT_EQ(FramePool::HeapAllocations(), kept) << "the kept blocks serve the first four frames";
  // The size is passed again and has to be the one used for Allocate.
  for (void* b : blocks) FramePool::Free(b, kFrame);

  // Beyond the pooled sizes every frame is the heap's, and goes back to it.
  for (int i = 1; i <= 2; ++i) {
    void* big = FramePool::Allocate(64 * 1024);
    FramePool::Free(big, 64 * 1024);
    // Each pass adds one: the first block was freed, yet the second request of the same size goes
    // to the heap again.
    EXPECT_EQ(FramePool::HeapAllocations(), kept + static_cast<std::size_t>(i));
  }
}

}  // namespace
