/*
 * Checks that a coroutine waiting on a tween resumes whichever way the tween ends. Waiter logs the
 * answer of the wait with the frame it came in, so tests can tell an answer in the same frame from
 * one in the next. A frame runs routines before tweens, which decides those numbers.
 */
#include <gtest/gtest.h>

#include "platform/engine/Time.h"
#include "platform/tween/TweenWait.h"
#include "tests/platform/tween/TweenFixture.h"

using namespace platform;

namespace {

class Waiter : public Component {
 public:
  std::vector<std::string> log;
  // The handle is taken by value, so the suspended coroutine keeps its own copy. The wait yields
  // true for a completed tween and false for a killed one.
  Routine AwaitTween(TweenHandle tween) {
    const bool completed = co_await WaitForTween(tween);
    log.push_back((completed ? "completed@" : "killed@") + std::to_string(Time::FrameCount()));
  }
};

class TweenWaitTest : public tweentest::TweenFixture {
 protected:
  void SetUp() override {
    TweenFixture::SetUp();
    waiter = Create("Waiter")->AddComponent<Waiter>();
  }
  Waiter* waiter = nullptr;
};

TEST_F(TweenWaitTest, ARoutineResumesWhenTheTweenCompletes) {
  Transform& t = NewTransform();
  TweenHandle move = Tween::MoveX(t, 1, 0.5f);
  engine().StartRoutine(*waiter, waiter->AwaitTween(move));
  // 0.5 s is 30 frames, so this stops one short.
  Step(29);
  EXPECT_TRUE(waiter->log.empty());
  Step();  // completes in frame 30's tween phase; routines run before tweens, so it resumes in 31
  Step();
  EXPECT_EQ(waiter->log, (std::vector<std::string>{"completed@31"}));
}

TEST_F(TweenWaitTest, ARoutineIsReleasedWhenTheTweenIsKilledInstead) {
  Transform& t = NewTransform();
  TweenHandle endless = Tween::MoveX(t, 1, 0.5f).SetLoops(-1, LoopType::Yoyo);
  engine().StartRoutine(*waiter, waiter->AwaitTween(endless));
  Step(100);
  EXPECT_TRUE(waiter->log.empty());
  // Killed between two frames, so the routine phase of frame 101 already sees it.
  endless.Kill();
  Step();
  EXPECT_EQ(waiter->log, (std::vector<std::string>{"killed@101"}));
}

TEST_F(TweenWaitTest, DeadAndKeptTweensAnswerAtOnce) {
  Transform& t = NewTransform();
  TweenHandle dead = Tween::MoveX(t, 1, 0.5f);
  dead.Kill();
  TweenHandle kept = Tween::MoveX(t, 1, 0.1f).SetAutoKill(false);
  Simulate(0.2f);
  engine().StartRoutine(*waiter, waiter->AwaitTween(dead));
  engine().StartRoutine(*waiter, waiter->AwaitTween(kept));
  // No step is run after the start, so both answers must have come from within StartRoutine.
  const std::string frame = std::to_string(Time::FrameCount());
  EXPECT_EQ(waiter->log, (std::vector<std::string>{"killed@" + frame, "completed@" + frame}));
}

TEST_F(TweenWaitTest, StoppingTheRoutineLeavesNothingBehind) {
  Transform& t = NewTransform();
  TweenHandle move = Tween::MoveX(t, 1, 0.5f);
  engine().StartRoutine(*waiter, waiter->AwaitTween(move));
  waiter->gameObject().SetActive(false);  // ends its routines
  Simulate(1);
  EXPECT_TRUE(waiter->log.empty());
  // Stopping the wait does not hold up the tween, which runs to its end.
  EXPECT_FALSE(move.IsAlive());
  EXPECT_EQ(engine().Routines().RunningCount(), 0u);
}

}  // namespace
