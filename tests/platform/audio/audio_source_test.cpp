/*
 * Checks how an audio source keeps time when no sound is really played: when a clip ends, when its
 * time starts to advance, and how play, stop, volume and enabling behave. Clips are made in memory
 * with a chosen length and handed to the asset database, and sources are set up on an inactive
 * object before it is activated. The tests then step frames and read IsPlaying() and Time().
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/data/AssetDatabase.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;

namespace {

class AudioSourceTest : public EngineFixture {
 protected:
  // The database takes ownership of the clip, so the plain pointer is taken before the move and is
  // valid only as long as the database keeps the clip. A length of 0 stands for an unknown length.
  AudioClip* Clip(const std::string& name, float length) {
    auto clip = std::make_unique<AudioClip>();
    clip->SetLength(length);
    AudioClip* raw = clip.get();
    engine().Assets().Add("audio/" + name + ".json", std::move(clip));
    return raw;
  }
  /// A source configured while its object is inactive, so that play on awake sees the settings.
  AudioSource* Source(AudioClip* clip, bool loop, bool playOnAwake) {
    GameObject* o = Create("Source");
    o->SetActive(false);
    auto* s = o->AddComponent<AudioSource>();
    s->SetClip(clip);
    s->SetLoop(loop);
    s->SetPlayOnAwake(playOnAwake);
    o->SetActive(true);
    return s;
  }
};

TEST_F(AudioSourceTest, HeadlessPlaybackEndsByTheClipsLength) {
  // At 60 frames a second 30 frames make 0.5 s, still short of 0.51 s, and the 31st reaches about
  // 0.517 s, which ends the clip.
  const struct {
    const char* what;
    float length;
    bool loop;
    int framesPlaying;  // frames after the one it started in that end still playing (-1: for ever)
  } cases[] = {
      {"a 0.51 s clip stops in the 31st frame", 0.51f, false, 30},
      {"a clip of unknown length stops at the next frame's audio step", 0, false, 0},
      {"a looping clip plays on", 0.5f, true, -1},
      {"a looping clip of unknown length plays on", 0, true, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AudioSource* s = Source(Clip(c.what, c.length), c.loop, false);
    s->Play();  // between frames: as if late in the frame that just ended
    EXPECT_TRUE(s->IsPlaying());
    if (c.framesPlaying < 0) {
      // Two seconds, four times the length of the 0.5 s clip.
      Step(120);
      EXPECT_TRUE(s->IsPlaying());
      if (c.length > 0) {
        // A looping clip's time wraps round and stays below its length; with an unknown length
        // there is no bound to compare with.
        EXPECT_LT(s->Time(), c.length);
      }
    } else {
      Step(c.framesPlaying);
      EXPECT_TRUE(s->IsPlaying());
      Step();
      EXPECT_FALSE(s->IsPlaying());
    }
    engine().DestroyImmediate(s->gameObject());
  }
}

/// Plays its source from its first frame update.
class PlaysInUpdate : public Component {
 public:
  AudioSource* source = nullptr;
  void OnUpdate() override {
    if (source) source->Play();
    // Cleared so that the source is started once. Playing again in the second frame would put the
    // time back to 0 and hide the advance being tested.
    source = nullptr;
  }
};

TEST_F(AudioSourceTest, ASoundStartedInAFrameBeginsToAdvanceInTheNext) {
  AudioSource* s = Source(Clip("Chime", 0.5f), false, false);
  s->gameObject().AddComponent<PlaysInUpdate>()->source = s;
  Step();
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_EQ(s->Time(), 0.0f) << "the frame it started in does not count";
  Step();
  EXPECT_FLOAT_EQ(s->Time(), kFrame);
}

TEST_F(AudioSourceTest, VolumeStaysWithinZeroAndOne) {
  AudioSource* s = Source(Clip("Hum", 1), false, false);
  s->SetVolume(1.5f);
  EXPECT_EQ(s->Volume(), 1.0f);
  s->SetVolume(-0.5f);
  EXPECT_EQ(s->Volume(), 0.0f);
}

TEST_F(AudioSourceTest, PlayRestartsAndStopEnds) {
  AudioSource* s = Source(Clip("Coin", 1), false, false);
  EXPECT_FALSE(s->IsPlaying()) << "play on awake is off";
  s->Play();
  Step(10);
  EXPECT_GT(s->Time(), 0);
  s->Play();
  // The restart shows at once, without a frame in between.
  EXPECT_EQ(s->Time(), 0) << "from the start again";
  EXPECT_EQ(s->PlayCount(), 2);
  s->Stop();
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeAndDisabledSources) {
  AudioClip* clip = Clip("Music", 3);
  AudioSource* awake = Source(clip, true, true);
  EXPECT_TRUE(awake->IsPlaying());
  awake->SetEnabled(false);
  EXPECT_FALSE(awake->IsPlaying()) << "disabling stops it";
  awake->Play();
  EXPECT_FALSE(awake->IsPlaying());
  // Play() on a disabled source is refused with a single log message.
  EXPECT_EQ(log().CountText("Can not play a disabled audio source"), 1);
  awake->SetEnabled(true);
  EXPECT_TRUE(awake->IsPlaying()) << "enabling plays it again";

  // Play on awake is set here too, but without a clip neither it nor the explicit call starts
  // anything.
  AudioSource* silent = Source(nullptr, false, true);
  silent->Play();
  EXPECT_FALSE(silent->IsPlaying()) << "nothing to play";
}

}  // namespace
