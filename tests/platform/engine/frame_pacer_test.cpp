#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/engine/FramePacer.h"

using platform::FramePacer;
using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;

namespace {

/// A clock that moves only when told to, and a sleep that jumps it to the wake-up time plus an
/// overshoot, as a real sleep comes back a little late.
struct FakeTime {
  static inline Clock::time_point now{};
  static inline microseconds overshoot{0};
  static inline std::vector<Clock::time_point> sleptUntil;
  static Clock::time_point Now() { return now; }
  static void SleepUntil(Clock::time_point when) {
    sleptUntil.push_back(when);
    now = std::max(now, when) + overshoot;
  }
};

class FramePacerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeTime::now = Clock::time_point{} + std::chrono::hours(1);
    FakeTime::overshoot = microseconds(0);
    FakeTime::sleptUntil.clear();
  }
  void Advance(microseconds d) { FakeTime::now += d; }
  /// Microseconds from the start of the test's clock.
  long long Since(Clock::time_point start, Clock::time_point t) {
    return std::chrono::duration_cast<microseconds>(t - start).count();
  }

  FramePacer pacer{platform::PacerTime{&FakeTime::Now, &FakeTime::SleepUntil}};
};

TEST_F(FramePacerTest, AFrameCountsTheTimeSinceThePreviousOneAtMostATenthOfASecond) {
  EXPECT_FLOAT_EQ(pacer.BeginFrame(), FramePacer::kFirstFrameSeconds);
  Advance(microseconds(5000));
  EXPECT_NEAR(pacer.BeginFrame(), 0.005f, 1e-6f);
  Advance(microseconds(2'000'000));  // a stall
  EXPECT_FLOAT_EQ(pacer.BeginFrame(), FramePacer::kMaxFrameSeconds);
  Advance(microseconds(5000));
  pacer.Restart();  // back from a pause
  EXPECT_FLOAT_EQ(pacer.BeginFrame(), FramePacer::kFirstFrameSeconds);
}

TEST_F(FramePacerTest, FramesFallDueOnePeriodApartHoweverLongEachSleepOvershoots) {
  FakeTime::overshoot = microseconds(300);
  const Clock::time_point start = FakeTime::now;
  for (int frame = 0; frame < 5; ++frame) {
    pacer.BeginFrame();
    Advance(microseconds(frame % 2 ? 9000 : 3000));  // the frame's work, uneven
    pacer.WaitForNextFrame(100);
  }
  ASSERT_EQ(FakeTime::sleptUntil.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Since(start, FakeTime::sleptUntil[i]), 10'000 * (i + 1)) << "frame " << i;
}

TEST_F(FramePacerTest, AfterAFrameThatOverranItsPeriodTheScheduleStartsAgainWithoutCatchingUp) {
  const Clock::time_point start = FakeTime::now;
  pacer.BeginFrame();
  pacer.WaitForNextFrame(100);    // due at 10 ms
  Advance(microseconds(14'000));  // the next frame's work ends at 24 ms, past its 20 ms: no sleep
  pacer.WaitForNextFrame(100);
  Advance(microseconds(2'000));
  pacer.WaitForNextFrame(100);  // a full period after 24 ms, not at 30 ms
  const std::vector<long long> expected = {10'000, 34'000};
  std::vector<long long> slept;
  for (auto t : FakeTime::sleptUntil) slept.push_back(Since(start, t));
  EXPECT_EQ(slept, expected);
}

TEST_F(FramePacerTest, WithoutATargetItAimsAtSixtyFramesPerSecond) {
  const Clock::time_point start = FakeTime::now;
  pacer.BeginFrame();
  pacer.WaitForNextFrame(-1);
  ASSERT_EQ(FakeTime::sleptUntil.size(), 1u);
  EXPECT_NEAR(Since(start, FakeTime::sleptUntil[0]), 1'000'000 / FramePacer::kDefaultFrameRate, 1);
}

}  // namespace
