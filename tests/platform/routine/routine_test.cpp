/*
 * Runs coroutine routines and delayed calls through whole engine frames and checks in which frame,
 * or after how much simulated time, they act. The worker's coroutines append to its log as they
 * go, some with the frame number, so a test starts one, steps the engine and compares the log. The
 * fixture adds a fresh worker for each test and registers its one named operation. Routines are
 * started on that component, so the state of its object decides whether they may run.
 */
#include <gtest/gtest.h>

#include "platform/data/TypeRegistry.h"
#include "platform/engine/Time.h"
#include "platform/routine/Waits.h"
#include "platform/scene/AsyncOperation.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;

namespace {

class Worker : public Component {
 public:
  std::vector<std::string> log;
  int calls = 0;

  // The part before the first co_await runs inside StartRoutine, so step0 carries the frame of the
  // start. The last step still waits once, so done needs one more frame.
  Routine Steps(int count) {
    for (int i = 0; i < count; ++i) {
      log.push_back("step" + std::to_string(i) + "@" + std::to_string(Time::FrameCount()));
      co_await NextFrame{};
    }
    log.push_back("done");
  }
  // Each co_await has to begin a new interval on the same object: with 0.5 s the entries fall due
  // at about 0.5, 1.0 and 1.5 s.
  Routine Timed(float seconds) {
    WaitForSeconds wait(seconds);  // one wait object, awaited again and again
    for (int i = 0; i < 3; ++i) {
      co_await wait;
      log.push_back("t" + std::to_string(i));
    }
  }
  // The flag is read through the pointer at every test of the condition, so it must outlive the
  // routine.
  Routine Until(int* flag) {
    co_await WaitUntil([flag] { return *flag != 0; });
    log.push_back("released@" + std::to_string(Time::FrameCount()));
  }
  Routine Fixed() {
    co_await NextFixedStep{};
    log.push_back("fixed");
  }
  // Takes a pointer because the handle exists only once StartRoutine has returned; the first wait
  // gives the caller time to store it. Stop is called while this very coroutine is executing, so
  // its frame has to last until the next co_await.
  Routine StopsItself(RoutineHandle* self) {
    log.push_back("before");
    co_await NextFrame{};
    engine().Routines().Stop(*self);
    co_await NextFrame{};
    log.push_back("after");  // never reached
  }
  Routine Awaits(std::shared_ptr<AsyncOperation> op) {
    co_await op;
    log.push_back("op done");
  }
  Routine Throws() {
    co_await NextFrame{};
    throw std::runtime_error("boom");
  }
  void Ping() { ++calls; }
};

class RoutineTest : public EngineFixture {
 protected:
  void RegisterTypes(TypeRegistry& types) override { types.Component<Worker>("Worker").Operation("Ping", &Worker::Ping); }
  void SetUp() override {
    EngineFixture::SetUp();
    w = Create("W")->AddComponent<Worker>();
  }
  Worker* w = nullptr;
};

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenOncePerFrame) {
  engine().StartRoutine(*w, w->Steps(2));
  EXPECT_EQ(w->log, (std::vector<std::string>{"step0@0"}));
  Step();
  Step();
  EXPECT_EQ(w->log, (std::vector<std::string>{"step0@0", "step1@1", "done"}));
  EXPECT_EQ(engine().Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, ReusableWaitForSecondsUsesSimulatedTime) {
  engine().StartRoutine(*w, w->Timed(0.5f));
  Simulate(0.45f);
  EXPECT_TRUE(w->log.empty());
  Simulate(0.1f);
  EXPECT_EQ(w->log, (std::vector<std::string>{"t0"}));
  Simulate(1.0f);
  EXPECT_EQ(w->log, (std::vector<std::string>{"t0", "t1", "t2"}));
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
  // Two frames make about 0.033 s, which passes the 0.02 s fixed step.
  Step();
  EXPECT_EQ(w->log, (std::vector<std::string>{"fixed"}));
}

TEST_F(RoutineTest, StopByHandleAndFromInside) {
  RoutineHandle h = engine().StartRoutine(*w, w->Steps(10));
  engine().Routines().Stop(h);
  EXPECT_FALSE(engine().Routines().IsRunning(h));
  engine().Routines().Stop(h);  // stale handle: nothing happens
  w->log.clear();
  RoutineHandle self;
  self = engine().StartRoutine(*w, w->StopsItself(&self));
  Step(4);
  EXPECT_EQ(w->log, (std::vector<std::string>{"before"}));
  EXPECT_EQ(engine().Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, WaitsForAnAsynchronousOperation) {
  auto op = std::make_shared<AsyncOperation>();
  engine().StartRoutine(*w, w->Awaits(op));
  Step(2);
  EXPECT_TRUE(w->log.empty());
  op->Complete(true);
  Step();
  EXPECT_EQ(w->log, (std::vector<std::string>{"op done"}));
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
  w->gameObject().SetActive(false);
  // Calling Steps only creates the coroutine. The empty log shows that a refused start does not
  // even run the part before the first wait.
  const RoutineHandle h = engine().StartRoutine(*w, w->Steps(1));
  EXPECT_FALSE(h.Valid());
  EXPECT_TRUE(w->log.empty());
  EXPECT_EQ(log().Count(LogLevel::Warning), 1);
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutine) {
  engine().StartRoutine(*w, w->Throws());
  engine().StartRoutine(*w, w->Steps(3));
  // Both routines resume in the first frame, where one throws; the other needs three frames to
  // reach done.
  Step(4);
  EXPECT_TRUE(log().Contains("boom"));
  EXPECT_EQ(w->log.back(), "done");
}

TEST_F(RoutineTest, DelayedCallsRunInDueOrderAndCanBeCancelled) {
  std::vector<int> order;
  engine().CallLater(0.3f, [&] { order.push_back(3); });
  engine().CallLater(0.1f, [&] { order.push_back(1); });
  const auto cancelled = engine().CallLater(0.2f, [&] { order.push_back(2); });
  // Leaves the calls due at 0.1 and 0.3 s, which were scheduled in the opposite order.
  engine().Delayed().Cancel(cancelled);
  Simulate(0.5f);
  EXPECT_EQ(order, (std::vector<int>{1, 3}));
}

TEST_F(RoutineTest, DelayedCallByOperationName) {
  engine().CallLater(*w, "Ping", 0.25f);
  Simulate(0.2f);
  EXPECT_EQ(w->calls, 0);
  Simulate(0.1f);
  EXPECT_EQ(w->calls, 1);

  engine().CallLater(*w, "NoSuchOperation", 0.1f);
  EXPECT_TRUE(log().Contains("has no operation \"NoSuchOperation\""));
}

TEST_F(RoutineTest, DelayedCallOfADestroyedOwnerIsDropped) {
  engine().CallLater(*w, "Ping", 0.1f);
  bool ran = false;
  // Passing w as the last argument ties a plain function to an owner, as the call by name is tied
  // to its component.
  engine().CallLater(0.1f, [&] { ran = true; }, w);
  engine().DestroyImmediate(w->gameObject());
  Simulate(0.3f);
  EXPECT_FALSE(ran);
}

TEST_F(RoutineTest, DelayedCallScheduledFromACallRunsLater) {
  int runs = 0;
  std::function<void()> again;
  // If a call scheduled during the pass over due calls ran in that same pass, runs would be 2
  // after one step, and a call that kept rescheduling itself with no delay would never let the
  // frame end.
  engine().CallLater(0.0f, [&] {
    ++runs;
    engine().CallLater(0.0f, [&] { ++runs; });
  });
  Step();
  EXPECT_EQ(runs, 1);
  Step();
  EXPECT_EQ(runs, 2);
}

}  // namespace
