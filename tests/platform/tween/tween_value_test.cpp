#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/platform/tween/TweenFixture.h"

using namespace platform;

namespace {

class TweenValueTest : public tweentest::TweenFixture {};

TEST_F(TweenValueTest, DefaultEaseIsOutQuadAndTheEndLandsInTheLastFrame) {
  float value = 0;
  int completed = 0;
  TweenHandle t = Tween::FloatFromTo(0, 10, 1, [&](float v) { value = v; }).OnComplete([&] { ++completed; });
  // Thirty frames are half the second, and OutQuad is 0.75 there, so the value is 7.5.
  Step(30);
  EXPECT_NEAR(value, 10 * EaseValue(Ease::OutQuad, 0.5f), 1e-4f);
  Step(29);
  EXPECT_EQ(completed, 0);
  Step();  // the 60th frame of 1/60 s
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(t.IsAlive());
}

TEST_F(TweenValueTest, GetterIsReadWhenTheTweenStartsAfterItsDelay) {
  float value = 2;
  std::vector<float> seen;
  Tween::FloatTo([&] { return value; }, [&](float v) { seen.push_back(v); }, 4, 0.5f)
      .SetEase(Ease::Linear)
      .SetDelay(0.5f);
  Advance(0.375f);
  EXPECT_TRUE(seen.empty()) << "nothing is written during the delay";
  value = 3;  // moved while the tween waited: it starts from here
  // The step at 0.5 s starts the tween and writes the start value 3. At 0.75 s it is halfway
  // through its own 0.5 s, at 3.5.
  Advance(0.375f);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), 3.0f);
  EXPECT_FLOAT_EQ(seen.back(), 3.5f);
  Advance(0.25f);
  EXPECT_EQ(seen.back(), 4.0f);
}

TEST_F(TweenValueTest, ADelayThatEndsPartWayThroughAFrameStartsWithTheRestOfThatFrame) {
  float value = -1;
  bool done = false;
  Tween::FloatFromTo(0, 1, 1, [&](float v) { value = v; }).SetEase(Ease::Linear).SetDelay(0.3f).OnComplete([&] { done = true; });
  Advance(0.25f);
  EXPECT_EQ(value, -1.0f);
  Advance(0.125f);  // the delay ends 0.05 s into this step: the tween runs the other 0.075 s
  EXPECT_NEAR(value, 0.075f, 1e-5f);
  Advance(0.875f);  // 1.25 s in all
  EXPECT_NEAR(value, 0.95f, 1e-5f);
  EXPECT_FALSE(done);
  Advance(0.125f);  // past 1.3 s: over, exactly on its end
  EXPECT_EQ(value, 1.0f);
  EXPECT_TRUE(done);
}

TEST_F(TweenValueTest, OutOfRangeSettingsAreTakenAsTheNearestSoundOnes) {
  // A negative delay is none, zero loops is one, a negative length ends at the first step; a
  // restart waits out the delay again.
  const struct {
    const char* what;
    float seconds, delay;
    int loops;
    float valueAfterHalf;  // of a linear 0 -> 1 tween, 0.5 s in
    bool doneAfterHalf;
  } cases[] = {
      {"a negative delay", 1, -1, 1, 0.5f, false},
      {"zero loops", 0.25f, 0, 0, 1, true},
      {"a negative length", -1, 0, 1, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    float value = -1;
    bool done = false;
    Tween::FloatFromTo(0, 1, c.seconds, [&](float v) { value = v; })
        .SetEase(Ease::Linear)
        .SetDelay(c.delay)
        .SetLoops(c.loops)
        .OnComplete([&] { done = true; });
    Advance(0.5f);
    EXPECT_FLOAT_EQ(value, c.valueAfterHalf);
    EXPECT_EQ(done, c.doneAfterHalf);
  }

  float value = -1;
  TweenHandle delayed = Tween::FloatFromTo(0, 1, 1, [&](float v) { value = v; }).SetEase(Ease::Linear).SetDelay(0.5f);
  Advance(0.75f);
  EXPECT_FLOAT_EQ(value, 0.25f);
  delayed.Restart();
  Advance(0.25f);
  EXPECT_FLOAT_EQ(value, 0.0f) << "restarted: waiting out its delay again";
  Advance(0.5f);
  EXPECT_FLOAT_EQ(value, 0.25f);
}

struct IntCase {
  int from, to;
  float seconds;
  Ease ease;
};

TEST_F(TweenValueTest, IntegerTweensEndExactlyOnTheTargetAndStepEveryFrame) {
  // The list has a large number under an ease that overshoots, a count downwards, and a count with
  // no distance, which still writes in each frame: 0.2 s gives about 12 equal values.
  const IntCase cases[] = {
      {40, 70, 0.7f, Ease::OutQuad}, {40, 100, 1.0f, Ease::Linear}, {0, 1000001, 1.3f, Ease::InOutBack},
      {5, -3, 0.5f, Ease::OutElastic}, {7, 7, 0.2f, Ease::InQuart},
  };
  for (const IntCase& c : cases) {
    std::vector<int> steps;
    Tween::IntFromTo(c.from, c.to, c.seconds, [&](int v) { steps.push_back(v); }).SetEase(c.ease);
    Simulate(c.seconds + 0.1f);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), c.to) << c.from << " -> " << c.to;
    EXPECT_NEAR(static_cast<float>(steps.size()), c.seconds * 60, 1.5f) << "one step per frame";
  }
}

struct LoopCase {
  const char* name;
  int loops;
  LoopType type;
  // Values of a Linear 0 -> 1 tween over 1 s at 0.5, 1.25 and 2.5 s, and where it ends.
  float at05, at125, at25, end;
};

TEST_F(TweenValueTest, LoopsRestartYoyoAndIncrement) {
  // At 1.25 s the second loop is a quarter done: Restart gives 0.25, Yoyo has run back from 1 to
  // 0.75, and Incremental adds the finished loop to make 1.25. Yoyo ends at 1 after an odd number
  // of loops and at 0 after an even one.
  const LoopCase cases[] = {
      {"restart", 3, LoopType::Restart, 0.5f, 0.25f, 0.5f, 1},
      {"yoyo odd", 3, LoopType::Yoyo, 0.5f, 0.75f, 0.5f, 1},
      {"yoyo even", 4, LoopType::Yoyo, 0.5f, 0.75f, 0.5f, 0},
      {"incremental", 3, LoopType::Incremental, 0.5f, 1.25f, 2.5f, 3},
  };
  for (const LoopCase& c : cases) {
    // Starts outside the expected results, so a missing write would show.
    float value = -1;
    int completed = 0;
    Tween::FloatFromTo(0, 1, 1, [&](float v) { value = v; })
        .SetEase(Ease::Linear)
        .SetLoops(c.loops, c.type)
        .OnComplete([&] { ++completed; });
    Advance(0.5f);
    EXPECT_FLOAT_EQ(value, c.at05) << c.name;
    Advance(0.75f);
    EXPECT_FLOAT_EQ(value, c.at125) << c.name;
    Advance(1.25f);
    EXPECT_FLOAT_EQ(value, c.at25) << c.name;
    // What is left after 2.5 s: 0.5 s for three loops, 1.5 s for four.
    Advance(static_cast<float>(c.loops) - 2.5f);
    EXPECT_EQ(value, c.end) << c.name;
    EXPECT_EQ(completed, 1) << c.name << ": completes once, after the last loop";
  }
}

TEST_F(TweenValueTest, EndlessLoopsRunUntilCompletedAtTheEndOfTheCurrentLoop) {
  float value = 0;
  int completed = 0;
  TweenHandle t = Tween::FloatFromTo(0, 1, 1, [&](float v) { value = v; })
                      .SetEase(Ease::Linear)
                      .SetLoops(-1, LoopType::Yoyo)
                      .OnComplete([&] { ++completed; });
  // A hundred loops are done, an even number, so the next runs forwards and stands at 0.25. An
  // endless tween has no last loop to go to, so Complete stops at the end of this one.
  Advance(100.25f);
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_EQ(t.CompletedLoops(), 100);
  EXPECT_FLOAT_EQ(value, 0.25f);
  EXPECT_EQ(t.TotalDurationSeconds(), std::numeric_limits<float>::infinity());
  t.Complete();
  EXPECT_EQ(value, 1.0f) << "loop 101 runs forwards";
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(t.IsAlive());
}

TEST_F(TweenValueTest, SpeedBasedDurationFollowsTheDistanceAtTheStart) {
  Transform& t = NewTransform("Forklift", Vec3(2, 0, 0));
  // SetSpeedBased turns the 4 into units per second. The duration depends on the start position,
  // which is read at the first step.
  TweenHandle drive = Tween::MoveX(t, 12, 4).SetSpeedBased().SetEase(Ease::Linear);
  EXPECT_EQ(drive.DurationSeconds(), 0) << "unknown until it starts";
  Advance(0.125f);
  EXPECT_FLOAT_EQ(drive.DurationSeconds(), 2.5f);  // 10 units at 4 per second
  Advance(2.375f);
  EXPECT_FLOAT_EQ(t.Position().x, 12);
  EXPECT_FALSE(drive.IsAlive());

  // A fade of nothing at 10 units per second ends at its first step.
  float volume = 0;
  int done = 0;
  Tween::FloatTo([&] { return volume; }, [&](float v) { volume = v; }, 0, 10).SetSpeedBased().OnComplete([&] { ++done; });
  tweens().Update(0.001f);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenValueTest, RelativeEndValuesAreOffsetsFromTheStart) {
  Transform& customer = NewTransform("Customer", Vec3(5, 1, 0));
  Tween::MoveX(customer, 35, 3).SetRelative();
  Transform& platform = NewTransform("Platform", Vec3(0, 0, 2));
  Tween::Move(platform, Vec3(0, 0, -3.5f), 1).SetRelative();
  int coins = 10;
  Tween::IntTo([&] { return coins; }, [&](int v) { coins = v; }, 5, 1).SetRelative();
  Advance(3);
  EXPECT_FLOAT_EQ(customer.Position().x, 40);
  EXPECT_EQ(platform.Position(), Vec3(0, 0, -1.5f));
  EXPECT_EQ(coins, 15);
}

TEST_F(TweenValueTest, VectorAndQuaternionTweensWriteThroughTheirSetters) {
  Vec3 colour(0);
  Quat facing(1, 0, 0, 0);
  Tween::Vec3FromTo(Vec3(0), Vec3(1, 2, 3), 1, [&](const Vec3& v) { colour = v; }).SetEase(Ease::Linear);
  Tween::QuatTo([&] { return facing; }, [&](const Quat& q) { facing = q; }, math::Euler(Vec3(0, 90, 0)), 1)
      .SetEase(Ease::Linear);
  Advance(0.5f);
  EXPECT_NEAR(colour.z, 1.5f, 1e-6f);
  // Measured as an angle, since a quaternion and its negative are the same rotation.
  EXPECT_NEAR(math::Angle(facing, math::Euler(Vec3(0, 45, 0))), 0, 0.01f);
  Advance(0.5f);
  EXPECT_EQ(colour, Vec3(1, 2, 3));
  EXPECT_NEAR(math::Angle(facing, math::Euler(Vec3(0, 90, 0))), 0, 0.01f);
}

TEST_F(TweenValueTest, AFloatTweenedInPlaceStartsFromItsValueAndDiesWithItsTarget) {
  float level = 2;
  TweenHandle fill = Tween::FloatTo(level, 6, 1).SetEase(Ease::Linear).SetDelay(0.25f);
  level = 4;  // changed during the delay: the tween starts from here
  // After 0.25 s of delay, 0.5 s of the tween has run: halfway from 4 to 6.
  Advance(0.75f);
  EXPECT_FLOAT_EQ(level, 5);
  Advance(0.5f);
  EXPECT_EQ(level, 6.0f);
  EXPECT_FALSE(fill.IsAlive());

  // Relative, yoyo: out by the offset and back, ending where it began.
  float bob = 1;
  Tween::FloatTo(bob, 0.5f, 1).SetRelative().SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
  // Out to 1.5 in the first second, then a quarter of the way back: 1.5 - 0.125 = 1.375.
  Advance(1.25f);
  EXPECT_FLOAT_EQ(bob, 1.375f);
  Advance(0.75f);
  EXPECT_EQ(bob, 1.0f);

  // The float of a destroyed holder is never written again.
  GameObject* holder = Create("Holder");
  float alpha = 0;
  // The tween writes straight into alpha, so SetTarget is what ties its life to the holder.
  TweenHandle fade = Tween::FloatFromTo(alpha, 0, 1, 1).SetTarget(*holder);
  engine().Destroy(*holder);
  Step();  // the holder still reads as alive in this frame, and goes at its end
  EXPECT_GT(alpha, 0);
  alpha = -1;  // as if the memory were reused
  Step();
  EXPECT_EQ(alpha, -1);
  EXPECT_FALSE(fade.IsAlive());
}

// Tweens of one kind and ease next to each other are stepped together: whatever breaks such a run
// (another ease, a pause, a delay, a way back, an overshoot of its own, an end) steps as on its own.
TEST_F(TweenValueTest, EveryTweenOfAMixedListStepsItsOwnWay) {
  struct Entry {
    Ease ease;
    float overshoot;
    bool paused, yoyoBack, delayed;
  };
  const Entry entries[] = {
      {Ease::InBack, kDefaultOvershoot, false, false, false}, {Ease::InBack, kDefaultOvershoot, false, false, false},
      {Ease::InBack, 3.0f, false, false, false},              {Ease::InBack, kDefaultOvershoot, true, false, false},
      {Ease::InBack, kDefaultOvershoot, false, true, false},  {Ease::OutQuad, kDefaultOvershoot, false, false, false},
      {Ease::InBack, kDefaultOvershoot, false, false, true},  {Ease::InSine, kDefaultOvershoot, false, false, false},
      {Ease::InBack, kDefaultOvershoot, false, false, false},
  };
  constexpr int kCount = std::size(entries);
  float values[kCount] = {};
  Transform* items[kCount];
  TweenHandle handles[kCount];
  for (int i = 0; i < kCount; ++i) {
    const Entry& e = entries[i];
    // Float and position tweens alternate too, so kinds change along the list as well.
    items[i] = &NewTransform("Item");
    TweenHandle t = i % 2 ? Tween::FloatFromTo(values[i], 0, 1, 1) : Tween::Move(*items[i], Vec3(1, 0, 0), 1);
    // An entry that comes back gets two loops. With a single loop the Yoyo type has no effect.
    t.SetEase(e.ease, e.overshoot).SetLoops(e.yoyoBack ? 2 : 1, LoopType::Yoyo);
    if (e.delayed) t.SetDelay(0.25f);
    handles[i] = t;
  }
  Advance(0.25f);  // past the delay's end
  // Paused after 0.25 s, the entry must hold the value it had then.
  for (int i = 0; i < kCount; ++i)
    if (entries[i].paused) handles[i].Pause();  // started, then held
  for (int frame = 0; frame < 8; ++frame) {
    Advance(0.125f);
    const float elapsed = 0.25f + 0.125f * static_cast<float>(frame + 1);
    for (int i = 0; i < kCount; ++i) {
      const Entry& e = entries[i];
      // The time the tween itself has run: a paused one stays at 0.25, a delayed one is 0.25
      // behind.
      float t = e.paused ? 0.25f : e.delayed ? elapsed - 0.25f : elapsed;
      // Past 1 s the way back is folded: at 1.25 s the yoyo entry reads the ease at 2 - 1.25 =
      // 0.75. The others stay at their end.
      t = e.yoyoBack && t > 1 ? 2 - t : std::min(t, 1.0f);
      const float expected = EaseValue(e.ease, t, e.overshoot);
      const float actual = i % 2 ? values[i] : items[i]->Position().x;
      EXPECT_NEAR(actual, expected, 1e-6f) << "tween " << i << " at " << elapsed << " s";
    }
  }
}

}  // namespace
