/*
 * Checks the life of a particle effect: emission for its duration, then a wait until the last
 * particles die, then its stop action. IsEmitting() ends with the first part, IsPlaying() with the
 * second. The tests count frames of a sixtieth of a second, and a watcher that runs late in the
 * frame shows what other objects can still see in the frame an effect finishes.
 */
#include <gtest/gtest.h>

#include "platform/render/ParticleSystem.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;

namespace {

/// Notes, late in each frame, whether the effect still plays and its object still exists.
class LateWatcher : public Component {
 public:
  // A Ref, because the effect is destroyed while the watcher lives on; the check in the late
  // update then skips it.
  Ref<ParticleSystem> watched;
  bool sawFinishedWhileAlive = false;
  void OnLateUpdate() override {
    if (watched && !watched->IsPlaying()) sawFinishedWhileAlive = true;
  }
};

class ParticleTest : public EngineFixture {
 protected:
  ParticleSystem* MakeEffect(float duration, float lifetime, bool loop, ParticleStopAction action) {
    GameObject* o = Create("Effect");
    // An active object would start playing as soon as the component was added, with the default
    // settings. Activating it last makes it play once with the values given.
    o->SetActive(false);  // configure before play on awake
    auto* p = o->AddComponent<ParticleSystem>();
    p->SetDuration(duration);
    p->SetStartLifetime(lifetime);
    p->SetLoop(loop);
    p->SetStopAction(action);
    o->SetActive(true);
    return p;
  }
};

TEST_F(ParticleTest, DestroyStopActionRemovesTheObjectAtTheEndOfTheFrameItFinishes) {
  // Emits 0.5 s, the last particles live 0.31 s more: finished in frame 49 (0.8167 s).
  Ref<ParticleSystem> effect = MakeEffect(0.5f, 0.31f, false, ParticleStopAction::Destroy);
  Ref<GameObject> object = &effect->gameObject();
  auto* watcher = Create("Watcher")->AddComponent<LateWatcher>();
  watcher->watched = effect;
  ASSERT_TRUE(effect->IsPlaying());

  // 30 frames are 0.5 s, exactly the duration, so emission is over while the particles last until
  // 0.81 s.
  Step(30);
  EXPECT_FALSE(effect->IsEmitting()) << "emission ends after the duration";
  EXPECT_TRUE(effect->IsPlaying()) << "its particles are still out";
  // Frame 48 is at 0.8 s, just short of the end; the single step after it crosses 0.81 s.
  Step(18);
  EXPECT_TRUE(effect->IsPlaying());
  EXPECT_FALSE(watcher->sawFinishedWhileAlive);
  Step();
  EXPECT_TRUE(watcher->sawFinishedWhileAlive) << "the frame that finished it still saw the object";
  EXPECT_FALSE(object) << "destroyed when that frame ended";
}

TEST_F(ParticleTest, StoppingPlayingAndLooping) {
  // The last four fields are the expectations: whether the action set the clock back to zero,
  // whether the effect plays right after it, and whether it plays and its object is active half a
  // second later.
  const struct {
    const char* what;
    bool loop;
    ParticleStopAction action;
    void (*act)(ParticleSystem&);  // after 1 s
    bool restarted, playingAfterAct, playingLater, activeLater;
  } cases[] = {
      {"a loop plays on", true, ParticleStopAction::Disable, [](ParticleSystem&) {}, false, true, true, true},
      {"stop lets the last particles live out", true, ParticleStopAction::Disable, [](ParticleSystem& p) { p.Stop(); },
       false, true, false, false},
      {"stop and clear finishes at once", true, ParticleStopAction::None, [](ParticleSystem& p) { p.StopAndClear(); },
       false, false, false, true},
      {"play while emitting changes nothing", true, ParticleStopAction::Disable, [](ParticleSystem& p) { p.Play(); },
       false, true, true, true},
      {"play after it finished starts again", false, ParticleStopAction::None, [](ParticleSystem& p) { p.Play(); },
       true, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ParticleSystem* p = MakeEffect(0.25f, 0.2f, c.loop, c.action);
    // One second outlasts a single run of 0.25 + 0.2 = 0.45 s, so an effect that does not loop has
    // finished by now and a looping one is in the middle of a later round.
    Simulate(1);
    const float before = p->Time();
    c.act(*p);
    EXPECT_EQ(p->IsPlaying(), c.playingAfterAct);
    // Only a real restart resets the clock. Stopping, clearing, or playing what already plays
    // leaves it where it was.
    EXPECT_EQ(p->Time(), c.restarted ? 0.0f : before);
    // Half a second is enough for a stopped loop's last particles (0.2 s) and for a whole
    // restarted run (0.45 s).
    Simulate(0.5f);
    EXPECT_EQ(p->IsPlaying(), c.playingLater);
    EXPECT_EQ(p->gameObject().ActiveSelf(), c.activeLater);
    engine().DestroyImmediate(p->gameObject());
  }
}

TEST_F(ParticleTest, DeactivationStopsWithoutTheStopActionAndReactivationPlaysAgain) {
  ParticleSystem* p = MakeEffect(0.25f, 0.1f, false, ParticleStopAction::Destroy);
  Ref<GameObject> object = &p->gameObject();
  object->SetActive(false);
  EXPECT_FALSE(p->IsPlaying());
  // Far longer than the 0.35 s the effect would need, so if being deactivated counted as
  // finishing, the Destroy action would have removed the object by now.
  Step(60);
  ASSERT_TRUE(object);
  object->SetActive(true);
  EXPECT_TRUE(p->IsPlaying());
  EXPECT_EQ(p->Time(), 0);
}

}  // namespace
