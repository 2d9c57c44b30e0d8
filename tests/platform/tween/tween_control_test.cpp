/*
 * Drives tweens through the fixture's clock and checks what each control call does to the value,
 * to the handle and to the order of callbacks. Many tests log events in a Recorder, step by a
 * fixed time and compare the whole list, so a missing, extra or reordered callback fails. The rest
 * probe the edges: handles whose slot has been given to another tween, targets that are destroyed,
 * and callbacks or setters that kill, complete, restart or start tweens during the walk that is
 * stepping them. Steps are mostly fractions such as 0.25 or 0.125, which floats hold exactly, so
 * sums of them meet a tween's end without rounding.
 */
#include <gtest/gtest.h>

#include "tests/platform/tween/TweenFixture.h"

using namespace platform;
using testing_support::Recorder;

namespace {

class TweenControlTest : public tweentest::TweenFixture {
 protected:
  // A 1 s move of `t` to x = 10 that records its callbacks.
  TweenHandle RecordedMove(Transform& t, Recorder& r, const char* name = "") {
    // The callbacks keep their own copy of the name but hold `r` by reference, so the Recorder has
    // to outlive every step or kill that can still call them.
    const std::string n = name;
    return Tween::MoveX(t, 10, 1)
        .OnUpdate([&r, n] { r.Add(n + "update"); })
        .OnComplete([&r, n] { r.Add(n + "complete"); })
        .OnKill([&r, n] { r.Add(n + "kill"); });
  }
};

TEST_F(TweenControlTest, KillStopsWithoutCompletingWhileCompleteRunsTheEnd) {
  struct Case {
    const char* how;
    std::vector<std::string> events;  // after the first step's "update"
    // Negative means "wherever the first 0.25 s step left it", since a killed tween must not move
    // the object any further.
    float x;                          // where the object is left
    // Doubles as the expected IsComplete(): a tween that ended and was killed no longer answers
    // through its handle, so only the kept one reads as complete.
    bool aliveAfter;
  };
  const Case cases[] = {
      {"natural end", {"update", "complete", "kill"}, 10, false},
      {"Complete", {"update", "complete", "kill"}, 10, false},
      {"Kill", {"kill"}, -1, false},
      {"kept: natural end", {"update", "complete"}, 10, true},
      {"target destroyed", {"kill"}, -1, false},
  };
  for (const Case& c : cases) {
    Recorder r;
    Transform& t = NewTransform("Box");
    TweenHandle move = RecordedMove(t, r);
    const std::string how = c.how;
    if (how.rfind("kept", 0) == 0) move.SetAutoKill(false);
    // Gets the move under way, a quarter of its 1 s. The "update" it logs is cleared so that the
    // lists hold only what follows.
    tweens().Update(0.25f);
    r.Clear();
    const float x = t.Position().x;
    if (how == "Complete") move.Complete();
    if (how == "Kill") move.Kill();
    if (how == "target destroyed") engine().DestroyImmediate(t.gameObject());
    // Takes the untouched tweens to 1.25 s, past their end. After Complete or Kill it must add no
    // event.
    tweens().Update(1);
    EXPECT_EQ(r.Events(), c.events) << c.how;
    EXPECT_EQ(move.IsAlive(), c.aliveAfter) << c.how;
    // `t` refers to a destroyed object here, so its position can't be read.
    if (how == "target destroyed") continue;
    EXPECT_EQ(t.Position().x, c.x < 0 ? x : c.x) << c.how;
    EXPECT_EQ(move.IsComplete(), c.aliveAfter) << c.how;
  }
}

TEST_F(TweenControlTest, AStaleHandleNeverReachesTheTweenThatReusedItsSlot) {
  Transform& a = NewTransform("A");
  Transform& b = NewTransform("B");
  TweenHandle first = Tween::MoveX(a, 10, 1);
  first.Kill();
  tweens().Update(0.1f);  // the walk recycles the slot
  TweenHandle second = Tween::MoveX(b, 10, 1).SetEase(Ease::Linear);
  // Without a shared slot the checks below would pass for the wrong reason, so the test stops
  // here.
  ASSERT_EQ(first.Key().index, second.Key().index) << "the pool hands the slot out again";

  first.Kill();
  first.Complete();
  first.Pause();
  // Setters on a dead handle must still return something that can be chained.
  first.SetLoops(5).SetDelay(3).OnComplete([] { ADD_FAILURE() << "a stale handle set a callback"; });
  first.Restart();
  EXPECT_FALSE(first.IsAlive());
  EXPECT_FALSE(first.IsPlaying());
  EXPECT_EQ(first.DurationSeconds(), 0);

  // Shows that nothing leaked into `second`: the delay of 3 would hold x at 0 instead of 5, the
  // pause would stop it playing, and the 5 loops would keep it alive after the full second.
  tweens().Update(0.5f);
  EXPECT_TRUE(second.IsPlaying());
  EXPECT_FLOAT_EQ(b.Position().x, 5);
  tweens().Update(0.5f);
  EXPECT_FALSE(second.IsAlive());
}

TEST_F(TweenControlTest, AHandleFromAnEngineThatHasGoneReachesNothing) {
  TweenHandle old = Tween::MoveX(NewTransform("A"), 10, 1);
  Restart();
  TweenHandle current = Tween::MoveX(NewTransform("B"), 10, 1);
  // Both engines gave out the same index, so the index alone can't tell the old handle from the
  // current one.
  ASSERT_EQ(old.Key().index, current.Key().index);
  EXPECT_FALSE(old.IsAlive());
  old.Kill();
  EXPECT_TRUE(current.IsPlaying());
}

TEST_F(TweenControlTest, CallbacksMayKillCompleteAndStartTweens) {
  Recorder r;
  Transform& a = NewTransform("A");
  Transform& b = NewTransform("B");
  Transform& c = NewTransform("C");
  TweenHandle earlier = RecordedMove(b, r, "b.");
  // Declared ahead of the callback that assigns it, and captured by reference.
  TweenHandle started;
  // Created between the "b." and "c." moves, so the walk has passed one and not reached the other
  // when this completes in the single 0.25 s update.
  Tween::MoveX(a, 10, 0.25f).OnComplete([&] {
    r.Add("a.complete");
    earlier.Kill();          // already stepped in this walk
    Tween::CompleteByTarget(c);  // not yet stepped: completes now, and the walk then skips it
    Tween::KillByTarget(a);  // itself, from inside its own callback
    // Has to follow KillByTarget(a), which would otherwise find the new tween on `a` too.
    started = RecordedMove(a, r, "new.");
  });
  RecordedMove(c, r, "c.");
  tweens().Update(0.25f);
  EXPECT_EQ(r.Events(), (std::vector<std::string>{"b.update", "a.complete", "b.kill", "c.update", "c.complete",
                                                  "c.kill"}));
  EXPECT_TRUE(started.IsAlive()) << "it steps from the next update on";
  r.Clear();
  tweens().Update(0.25f);
  EXPECT_EQ(r.Events(), (std::vector<std::string>{"new.update"}));
  EXPECT_EQ(tweens().AliveCount(), 1u);
}

TEST_F(TweenControlTest, ATweenRestartedFromItsOwnCompletionPlaysAgainInsteadOfDying) {
  Transform& t = NewTransform("Pulse");
  int completions = 0, kills = 0;
  TweenHandle pulse;
  pulse = Tween::MoveX(t, 1, 0.25f).OnComplete([&] {
    // Restarts at 0.25 s and 0.5 s; the third completion, at 0.75 s, lets the tween end.
    if (++completions < 3) pulse.Restart();
  }).OnKill([&] { ++kills; });
  Advance(0.5f);
  EXPECT_EQ(completions, 2);
  EXPECT_TRUE(pulse.IsAlive());
  EXPECT_EQ(kills, 0);
  Advance(0.5f);
  EXPECT_EQ(completions, 3);
  EXPECT_FALSE(pulse.IsAlive()) << "the last completion, not restarted, ends it";
  EXPECT_EQ(kills, 1);
}

TEST_F(TweenControlTest, AKillCallbackMayKillEverything) {
  Recorder r;
  Transform& a = NewTransform("A");
  Transform& b = NewTransform("B");
  // This OnKill replaces the one RecordedMove set, which is why "a.kill" is logged once and not
  // twice.
  RecordedMove(a, r, "a.").OnKill([&] {
    r.Add("a.kill");
    // Counts only `b`: the tween being killed is already out of the count, so the nested call
    // can't kill it again.
    EXPECT_EQ(Tween::KillEverything(), 1);
  });
  RecordedMove(b, r, "b.");
  EXPECT_EQ(Tween::KillByTarget(a), 1);
  EXPECT_EQ(r.Events(), (std::vector<std::string>{"a.kill", "b.kill"}));
  EXPECT_EQ(tweens().AliveCount(), 0u);
  tweens().Update(0.25f);
  EXPECT_EQ(tweens().AliveCount(), 0u);
}

TEST_F(TweenControlTest, GroupCallsFindTweensByTargetAndById) {
  Transform& hand = NewTransform("Hand");
  Transform& coin = NewTransform("Coin");
  float volume = 1;
  TweenHandle sway = Tween::LocalMoveX(hand, -195, 1.5f).SetLoops(-1, LoopType::Yoyo);
  TweenHandle lift = Tween::MoveY(hand, 3, 1);
  TweenHandle fly = Tween::Move(coin, Vec3(1, 1, 1), 5).SetId("Flight");
  // A setter tween has no object of its own; the ID and target are what group calls can find it
  // by.
  Tween::FloatFromTo(1, 0, 5, [&](float v) { volume = v; }).SetId("Flight").SetTarget(coin);

  EXPECT_TRUE(Tween::IsTweening(hand));
  EXPECT_EQ(Tween::PauseByTarget(hand), 2);
  Advance(0.5f);
  EXPECT_EQ(hand.LocalPosition().x, 0) << "paused";
  EXPECT_EQ(Tween::PlayByTarget(hand), 2);
  Advance(0.5f);
  EXPECT_LT(hand.LocalPosition().x, 0);
  EXPECT_EQ(Tween::RestartByTarget(hand), 2);
  // No step has run since RestartByTarget, so the call itself wrote the start value.
  EXPECT_EQ(hand.LocalPosition().x, 0) << "restart puts the start values back at once";

  EXPECT_EQ(Tween::CompleteById("Flight"), 2);
  EXPECT_EQ(coin.Position(), Vec3(1, 1, 1));
  EXPECT_EQ(volume, 0);
  EXPECT_FALSE(fly.IsAlive());
  EXPECT_EQ(Tween::KillById(TweenId::Number(7)), 0);

  EXPECT_EQ(Tween::KillByTarget(hand), 2);
  EXPECT_FALSE(sway.IsAlive());
  EXPECT_FALSE(lift.IsAlive());
  EXPECT_FALSE(Tween::IsTweening(hand));
}

TEST_F(TweenControlTest, StartingAFadeCompletesThePreviousOneAtOnce) {
  // One fade at a time under one identifier: each new fade finishes the last, whose end step runs now.
  Recorder r;
  float volumes[2] = {1, 1};
  auto fade = [&](int sound) {
    // Must come before the new fade is made, or it would complete that one as well. On the first
    // call there is nothing to complete.
    Tween::CompleteById("VolumeDown");
    Tween::FloatTo([&, sound] { return volumes[sound]; }, [&, sound](float v) { volumes[sound] = v; }, 0, 10)
        .SetSpeedBased()
        .SetId("VolumeDown")
        .OnComplete([&r, sound] { r.Add("stopped " + std::to_string(sound)); });
  };
  fade(0);
  // Two frames of 1/60 s are about 0.033 s, while going from 1 to 0 at 10 per second takes 0.1 s,
  // so the first fade is still running.
  Step(2);
  EXPECT_GT(volumes[0], 0);
  fade(1);
  EXPECT_EQ(r.Events(), (std::vector<std::string>{"stopped 0"}));
  EXPECT_EQ(volumes[0], 0);
  Simulate(0.2f);
  EXPECT_EQ(r.Events(), (std::vector<std::string>{"stopped 0", "stopped 1"}));
}

TEST_F(TweenControlTest, APausedPulseIsReplayedFromItsStartAndKeptAlive) {
  Transform& icon = NewTransform("Icon");
  TweenHandle pulse = Tween::PunchScale(icon, Vec3(0.7f), 0.3f, 10, 0).SetAutoKill(false).Pause();
  Step(30);
  EXPECT_EQ(icon.LocalScale(), Vec3(1)) << "built paused";
  for (int replay = 0; replay < 3; ++replay) {
    pulse.Restart();
    float peak = 1;
    for (int frame = 0; frame < 6; ++frame) {
      Step();
      peak = std::max(peak, icon.LocalScale().x);
      EXPECT_GE(icon.LocalScale().x, 1) << "elasticity 0 never swings below the start";
    }
    EXPECT_GT(peak, 1.2f);
    pulse.Restart();  // restarting while it runs begins again from the start, at once
    EXPECT_EQ(icon.LocalScale(), Vec3(1));
    Simulate(0.4f);
    EXPECT_EQ(icon.LocalScale(), Vec3(1));
    // Staying alive after completion is what lets the next round's Restart() work through the same
    // handle.
    EXPECT_TRUE(pulse.IsComplete());
  }
}

TEST_F(TweenControlTest, ATweenOnADestroyedTargetDiesWithoutTouchingIt) {
  Recorder r;
  Transform& t = NewTransform("Doomed");
  // Still inside its delay when the target goes, so it logs "kill" with no "update" before it.
  TweenHandle delayed = RecordedMove(t, r).SetDelay(0.5f);
  Transform& u = NewTransform("Doomed too");
  TweenHandle running = Tween::Scale(u, Vec3(2), 1).OnKill([&] { r.Add("scale kill"); });
  Step();
  engine().Destroy(t.gameObject());
  engine().Destroy(u.gameObject());
  Step(2);  // the destroy takes effect at the end of the first; the second finds the targets gone
  EXPECT_FALSE(delayed.IsAlive());
  EXPECT_FALSE(running.IsAlive());
  EXPECT_EQ(r.Events(), (std::vector<std::string>{"kill", "scale kill"}));
}

TEST_F(TweenControlTest, SettersMayKillTheirOwnTweenAndOthersOfTheWalk) {
  // Four setter tweens of one kind and ease, stepped together; the second's setter kills itself,
  // the first (already stepped) and the third (not yet), once, on its third write.
  float values[4] = {};
  TweenHandle handles[4];
  int writes = 0;
  for (int i = 0; i < 4; ++i) {
    handles[i] = Tween::FloatFromTo(0, 1, 1, [&, i](float v) {
      values[i] = v;
      // `writes` counts only the second tween's writes, because the test on `i` comes first. The
      // third falls in the 0.125 s advance below.
      if (i == 1 && ++writes == 3) {
        handles[1].Kill();
        handles[0].Kill();
        handles[2].Kill();
      }
    });
  }
  Advance(0.25f);  // two writes each
  Advance(0.125f);  // the kills
  const float third[4] = {values[0], values[1], values[2], values[3]};
  Advance(0.5f);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(handles[i].IsAlive()) << i;
  EXPECT_EQ(values[0], third[0]) << "killed after its step in that walk";
  EXPECT_EQ(values[1], third[1]);
  // Its last write was at 0.25 s; the kill at 0.375 s came before its turn.
  EXPECT_FLOAT_EQ(values[2], EaseValue(kDefaultEase, 0.25f)) << "killed before its step in that walk";
  EXPECT_TRUE(handles[3].IsAlive());
  // 0.25 + 0.125 + 0.5 s: the survivor missed no step although its neighbours died in the middle
  // of the walk.
  EXPECT_FLOAT_EQ(values[3], EaseValue(kDefaultEase, 0.875f));
  EXPECT_EQ(tweens().AliveCount(), 1u);
}

}  // namespace
