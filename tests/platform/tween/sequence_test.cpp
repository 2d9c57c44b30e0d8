/*
 * Checks that a Sequence places its tweens and callbacks on one timeline and keeps to it through
 * delays, loops, nesting, restarts and kills. Time moves in quarter seconds through Quarters,
 * which updates the tweens without running whole engine frames. Mark makes callbacks that record a
 * name with the fixture's clock, so the expected strings give both the order and the time of each
 * event. Quarters are exact in binary, so these times can be compared as text.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/platform/tween/TweenFixture.h"

using namespace platform;
using testing_support::Recorder;

namespace {

class SequenceTest : public tweentest::TweenFixture {
 protected:
  // Steps the tweens by quarter seconds, with a clock the recorded names can carry.
  void Quarters(int count) {
    for (int k = 0; k < count; ++k) {
      // Moved on before the update, so a callback is stamped with the end of the step it fires in,
      // not with its exact place inside the step.
      clock_ += 0.25f;
      tweens().Update(0.25f);
    }
  }
  Action Mark(const char* what) {
    // Keeps the bare pointer and the fixture, so the text must outlive the tween; string literals
    // do.
    return [this, what] { Add(what); };
  }
  void Add(const char* what) {
    char text[64];
    std::snprintf(text, sizeof text, "%s@%.2f", what, clock_);
    r_.Add(text);
  }

  Recorder r_;
  float clock_ = 0;
};

TEST_F(SequenceTest, AppendJoinAndInsertPlaceTweensOnOneTimeline) {
  float a = 0, b = 0, c = 0, d = 0;
  // Writes through a reference to the caller's float, which has to stay alive as long as the tween
  // runs.
  auto value = [](float& out, float seconds) { return Tween::FloatFromTo(0, 1, seconds, [&out](float v) { out = v; }); };
  Sequence s = Sequence::Create()
                   .Append(value(a, 1).OnComplete(Mark("a")))
                   .Join(value(b, 0.5f).OnComplete(Mark("b")))
                   .Append(value(c, 1).OnComplete(Mark("c")))
                   .Insert(0.25f, value(d, 0.5f).OnComplete(Mark("d")))
                   .AppendCallback(Mark("callback"))
                   .OnComplete(Mark("sequence"));
  // a runs from 0 to 1 with b joined at 0, c from 1 to 2, and d from 0.25 to 0.75. The insert lies
  // inside that span and adds no length.
  EXPECT_FLOAT_EQ(s.DurationSeconds(), 2) << "known as soon as it is built";
  Quarters(1);
  EXPECT_GT(a, 0);
  EXPECT_GT(b, 0);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(d, 0) << "inserted at 0.25: reached, not yet moved";
  // Brings the time to 2 s. The last step finishes c, then runs the callback appended behind it
  // and last the sequence's own completion.
  Quarters(7);
  EXPECT_EQ(r_.Events(), (std::vector<std::string>{"b@0.50", "d@0.75", "a@1.00", "c@2.00", "callback@2.00",
                                                   "sequence@2.00"}));
  EXPECT_FALSE(s.IsAlive());
}

TEST_F(SequenceTest, ATweenJoinedAfterAnIntervalStartsWithTheInterval) {
  float a = 0, b = 0;
  Sequence s = Sequence::Create()
                   .Append(Tween::FloatFromTo(0, 1, 0.5f, [&](float v) { a = v; }).OnComplete(Mark("a")))
                   .AppendInterval(0.5f)
                   .Join(Tween::FloatFromTo(0, 1, 0.25f, [&](float v) { b = v; }).OnComplete(Mark("b")));
  // The interval covers 0.5 to 1 and b joins at its start, so b ends at 0.75 and does not lengthen
  // the sequence.
  EXPECT_FLOAT_EQ(s.DurationSeconds(), 1);
  Quarters(4);
  EXPECT_EQ(r_.Events(), (std::vector<std::string>{"a@0.50", "b@0.75"}));
}

TEST_F(SequenceTest, ASequencesDelayThatEndsPartWayThroughAStepStartsItWithTheRest) {
  float a = 0;
  // With a linear ease over one second, a equals the seconds the tween has run, so time lost at
  // the end of the delay would show directly.
  Sequence::Create().Append(Tween::FloatFromTo(0, 1, 1, [&](float v) { a = v; }).SetEase(Ease::Linear)).SetDelay(0.1f);
  Quarters(1);  // 0.1 s of delay, then 0.15 s of the tween
  EXPECT_NEAR(a, 0.15f, 1e-5f);
}

TEST_F(SequenceTest, EachTweenReadsItsStartWhenThePlayheadReachesIt) {
  Transform& icon = NewTransform("Icon");
  Sequence::Create()
      .Append(Tween::Move(icon, Vec3(100, 0, 0), 0.5f))
      .Join(Tween::Scale(icon, Vec3(1), 0.5f))
      .Append(Tween::LocalMove(icon, Vec3(0), 1).SetEase(Ease::Linear))
      .Join(Tween::Scale(icon, Vec3(0), 1).SetEase(Ease::InBack, 5));
  Quarters(2);
  EXPECT_EQ(icon.Position(), Vec3(100, 0, 0));
  Quarters(2);
  EXPECT_FLOAT_EQ(icon.Position().x, 50) << "the fly starts from where the burst ended";
  // Halfway, this ease gives 0.5 * 0.5 * ((5 + 1) * 0.5 - 5) = -0.5, so the scale from 1 towards 0
  // stands at 1 + 0.5.
  EXPECT_FLOAT_EQ(icon.LocalScale().x, 1.5f) << "InBack with overshoot 5 swells before it shrinks";
  Quarters(2);
  EXPECT_EQ(icon.Position(), Vec3(0));
  EXPECT_EQ(icon.LocalScale(), Vec3(0));
}

TEST_F(SequenceTest, SpeedBasedTweensKnowTheirLengthWhenAdded) {
  // The start at z = 2 matters for the length: a speed-based tween has to know its distance, here
  // 12 - 2, before its duration can be worked out.
  Transform& forklift = NewTransform("Forklift", Vec3(0, 0, 2));
  Sequence trip = Sequence::Create()
                      .Append(Tween::MoveZ(forklift, 12, 4).SetSpeedBased().SetEase(Ease::Linear))
                      .AppendCallback(Mark("arrived"))
                      .Append(Tween::MoveZ(forklift, 2, 1).SetEase(Ease::Linear))
                      .AppendCallback(Mark("back"));
  EXPECT_FLOAT_EQ(trip.DurationSeconds(), 3.5f);  // 10 units at 4 per second, then 1 s back
  Quarters(10);
  EXPECT_EQ(r_.Events(), (std::vector<std::string>{"arrived@2.50"}));
  EXPECT_FLOAT_EQ(forklift.Position().z, 12);
  Quarters(4);
  EXPECT_EQ(r_.Events(), (std::vector<std::string>{"arrived@2.50", "back@3.50"}));
  EXPECT_FLOAT_EQ(forklift.Position().z, 2);
}

TEST_F(SequenceTest, RestartLoopsReplayFromTheStartAndYoyoLoopsPlayBack) {
  struct Case {
    LoopType type;
    std::vector<std::string> events;
    float end;
  };
  const Case cases[] = {
      {LoopType::Restart, {"half@0.50", "half@1.50", "done@2.00"}, 1},
      {LoopType::Yoyo, {"half@0.50", "done@2.00"}, 0},  // callbacks run going forwards only
  };
  for (const Case& c : cases) {
    // Record and clock start over for each loop type, so both lists of expected times count from
    // zero.
    r_.Clear();
    clock_ = 0;
    float value = -1;
    std::vector<float> atQuarters;
    Sequence::Create()
        .Append(Tween::FloatFromTo(0, 1, 1, [&](float v) { value = v; }).SetEase(Ease::Linear))
        .InsertCallback(0.5f, Mark("half"))
        .SetLoops(2, c.type)
        .OnComplete(Mark("done"));
    for (int k = 0; k < 8; ++k) {
      Quarters(1);
      atQuarters.push_back(value);
    }
    EXPECT_EQ(r_.Events(), c.events);
    EXPECT_EQ(value, c.end);
    // Index 4 is the fifth quarter, 1.25 s, a quarter into the second pass: 0.25 when it starts
    // over, 1 - 0.25 when it plays back.
    EXPECT_FLOAT_EQ(atQuarters[4], c.type == LoopType::Yoyo ? 0.75f : 0.25f);
  }
}

TEST_F(SequenceTest, EndlessSequencesKeepLoopingAndCompleteRunsWhatIsLeft) {
  Transform& t = NewTransform("Hand");
  int landed = 0;
  Sequence s = Sequence::Create()
                   .Append(Tween::MoveX(t, 1, 1).SetEase(Ease::Linear))
                   .AppendCallback([&] { ++landed; })
                   .SetLoops(-1);
  // 41 quarters are 10.25 s: ten full passes and a quarter of the eleventh.
  Quarters(41);
  EXPECT_EQ(landed, 10);
  EXPECT_FLOAT_EQ(t.Position().x, 0.25f);
  // An endless sequence has no last loop to run to, so completing it finishes the pass it is in
  // and ends there.
  s.Complete();
  EXPECT_EQ(landed, 11) << "the rest of the pass runs, callbacks included";
  EXPECT_EQ(t.Position().x, 1);
  EXPECT_FALSE(s.IsAlive());
}

TEST_F(SequenceTest, SequencesNestAndTheirTweensAnswerThroughTheOutermost) {
  Transform& t = NewTransform("Item");
  TweenHandle lift = Tween::MoveY(t, 1, 0.5f);
  Sequence inner = Sequence::Create().Append(lift).AppendCallback(Mark("inner"));
  Sequence outer = Sequence::Create().Append(Tween::Jump(t, Vec3(2, 0, 0), 1, 1, 0.5f)).Append(inner);
  // The inner sequence counts with its full length: 0.5 s of jump and 0.5 s of lift.
  EXPECT_FLOAT_EQ(outer.DurationSeconds(), 1);
  lift.Pause();  // acts on the outermost sequence
  EXPECT_FALSE(outer.IsPlaying());
  // Advances the clock by 0.5 s while nothing moves. That is why the inner callback, 1 s into the
  // timeline, is recorded at 1.50.
  Quarters(2);
  EXPECT_EQ(t.Position(), Vec3(0));
  outer.Play();
  Quarters(4);
  EXPECT_EQ(r_.Events(), (std::vector<std::string>{"inner@1.50"}));
  // x comes from the jump and y from the lift, which starts only after the jump has landed.
  EXPECT_EQ(t.Position(), Vec3(2, 1, 0));
  EXPECT_FALSE(lift.IsAlive());
  EXPECT_FALSE(inner.IsAlive());
}

TEST_F(SequenceTest, BuildingStopsOnceItStartsAndTakesOnlyFreshTweens) {
  Transform& t = NewTransform("Item");
  TweenHandle running = Tween::MoveX(t, 1, 1);
  Sequence s = Sequence::Create().Append(Tween::MoveY(t, 1, 1));
  // Starts both running and s, which is what makes the additions below come too late.
  Quarters(1);
  s.Append(Tween::MoveZ(t, 1, 1)).AppendCallback(Mark("late"));
  Sequence other = Sequence::Create().Append(running);
  EXPECT_FLOAT_EQ(s.DurationSeconds(), 1);
  EXPECT_FLOAT_EQ(other.DurationSeconds(), 0);
  EXPECT_TRUE(running.IsPlaying()) << "a started tween stays on its own";
  // One warning each for the late tween, the late callback and the tween that was already running.
  EXPECT_EQ(log().Count(LogLevel::Warning), 3);
  Quarters(4);
  EXPECT_TRUE(r_.Events().empty());
}

TEST_F(SequenceTest, RestartPutsTheTimelineBackAndACallbackMayKillItsOwnSequence) {
  Transform& t = NewTransform("Item");
  Sequence s = Sequence::Create()
                   .Append(Tween::MoveX(t, 1, 1).SetEase(Ease::Linear))
                   .InsertCallback(0.5f, Mark("half"))
                   .AppendCallback(Mark("end"))
                   .OnComplete(Mark("complete"));
  Quarters(3);
  // Restarted at clock 0.75, so the callback at 0.5 runs a second time at 1.25 and the end comes
  // at 1.75.
  s.Restart();
  EXPECT_EQ(t.Position().x, 0) << "the start values come back at once";
  Quarters(4);
  EXPECT_EQ(r_.Events(), (std::vector<std::string>{"half@0.50", "half@1.25", "end@1.75", "complete@1.75"}));

  r_.Clear();
  // Declared before it is built because the callback refers to it; by the time the callback runs,
  // the variable holds the finished sequence.
  Sequence doomed;
  doomed = Sequence::Create()
               .Append(Tween::MoveX(t, 5, 1).SetEase(Ease::Linear))
               .InsertCallback(0.5f, [&] {
                 Add("half");
                 doomed.Kill();
               })
               .AppendCallback(Mark("end"))
               .OnKill(Mark("killed"));
  Quarters(4);
  // The clock stood at 1.75, so the callback at 0.5 is stamped 2.25. The kill is reported in the
  // same step, and the appended end does not run.
  EXPECT_EQ(r_.Events(), (std::vector<std::string>{"half@2.25", "killed@2.25"}));
  // The move began at 1, where the first sequence left the item, and halfway to 5 is 3.
  EXPECT_FLOAT_EQ(t.Position().x, 3) << "stopped where the callback found it";
}

TEST_F(SequenceTest, DestroyingAnyTargetKillsTheWholeSequence) {
  Transform& a = NewTransform("A");
  Transform& b = NewTransform("B");
  int called = 0, killed = 0;
  Sequence s = Sequence::Create()
                   .Append(Tween::MoveX(a, 1, 0.5f))
                   .Append(Tween::MoveX(b, 1, 0.5f))
                   .AppendCallback([&] { ++called; })
                   .OnKill([&] { ++killed; });
  Quarters(1);
  // Only a's tween has begun at 0.25 s. Losing the target of a tween still to come is enough to
  // end the sequence.
  engine().DestroyImmediate(b.gameObject());
  Quarters(4);
  EXPECT_FALSE(s.IsAlive());
  EXPECT_EQ(called, 0);
  // Killed exactly once, and the four further updates report nothing more.
  EXPECT_EQ(killed, 1);
}

}  // namespace
