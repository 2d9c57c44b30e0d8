#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Base/BaseTypes.h"
#include "Base/Scripts/Systems/SoundSystem/SoundSystem.h"
#include "platform/data/AssetDatabase.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;

namespace {

/// A sound system under a parent away from the origin, with four sounds: "Coin" (volume 0.8, 1 s),
/// "Music" (looping), "Mute" (volume 0) and "Coin" again with another clip, which must never win.
class SoundSystemTest : public EngineFixture {
 protected:
  void RegisterTypes(TypeRegistry& types) override { RegisterBaseTypes(types); }
  void SetUp() override {
    EngineFixture::SetUp();
    GameObject* holder = Create("Managers");
    holder->transform().SetPosition({5, 1, -2});
    system = Create("SoundSystem", &holder->transform())->AddComponent<SoundSystem>();
    coin = Clip("Coin", 1);
    other = Clip("Other", 1);
    system->sounds = {{"Coin", coin, 0.8f, false}, {"Music", Clip("Music", 2), 1, true}, {"Mute", Clip("Mute", 1), 0, false},
                      {"Coin", other, 1, false}};
  }
  AudioClip* Clip(const std::string& name, float length) {
    auto clip = std::make_unique<AudioClip>();
    clip->SetLength(length);
    AudioClip* raw = clip.get();
    engine().Assets().Add("audio/" + name + ".json", std::move(clip));
    return raw;
  }
  AudioSource& Source(const std::string& id) { return *system->PlayerOf(id)->audioSource; }
  /// The source's volume after each frame until it stops or restarts, at most `frames` frames.
  std::vector<float> FadeVolumes(AudioSource& s, int frames) {
    std::vector<float> volumes;
    const int plays = s.PlayCount();
    for (int i = 0; i < frames && s.IsPlaying() && s.PlayCount() == plays; ++i) {
      Step();
      volumes.push_back(s.Volume());
    }
    return volumes;
  }

  SoundSystem* system = nullptr;
  AudioClip* coin = nullptr;
  AudioClip* other = nullptr;
};

TEST_F(SoundSystemTest, TheFirstPlayMakesTheSoundsOwnPlayerAtTheOrigin) {
  system->SetAudio("Coin", true);
  ASSERT_EQ(system->createdSounds.size(), 1u);
  AudioPlayer* player = system->createdSounds[0].Get();
  EXPECT_EQ(player->gameObject().Name(), "AudioPlayer");
  EXPECT_EQ(player->transform().Parent(), &system->transform());
  EXPECT_EQ(player->transform().Position(), Vec3(0));
  AudioSource& s = *player->audioSource;
  EXPECT_EQ(s.Clip(), coin) << "the first sound of an identifier wins";
  EXPECT_FLOAT_EQ(s.Volume(), 0.8f);
  EXPECT_FALSE(s.Loop());
  EXPECT_TRUE(s.IsPlaying());
  EXPECT_EQ(player->gameObject().Components().size(), 3u) << "transform, player and one source";

  system->SetAudio("Music", true);
  EXPECT_TRUE(Source("Music").Loop());
  EXPECT_EQ(system->createdSounds[1]->sound.ID, "Music") << "players in order of first play";
}

TEST_F(SoundSystemTest, PlayingAgainFadesOutThenRestartsFromTheStartWithTheSamePlayer) {
  system->SetAudio("Coin", true);
  AudioSource& s = Source("Coin");
  Step(10);
  const float before = s.Time();
  ASSERT_GT(before, 0);

  system->SetAudio("Coin", true);
  const std::vector<float> volumes = FadeVolumes(s, 20);
  // 0.8 at 10 units per second is 0.08 s: five frames at 60 per second, the last one at the end.
  ASSERT_EQ(volumes.size(), 5u);
  for (std::size_t i = 0; i + 1 < volumes.size() - 1; ++i) EXPECT_LT(volumes[i + 1], volumes[i]) << i;
  EXPECT_LT(volumes[3], 0.8f);
  EXPECT_FLOAT_EQ(volumes.back(), 0.8f) << "the volume comes back for the new playback";
  EXPECT_TRUE(s.IsPlaying());
  EXPECT_EQ(s.PlayCount(), 2);
  EXPECT_LT(s.Time(), before) << "from the beginning";
  EXPECT_EQ(system->createdSounds.size(), 1u) << "no second player";
}

TEST_F(SoundSystemTest, StopFadesAndANewFadeFinishesTheRunningOneAtOnce) {
  system->SetAudio("Coin", true);
  system->SetAudio("Music", true);
  AudioSource& coinSource = Source("Coin");
  AudioSource& music = Source("Music");

  system->SetAudio("Coin", false);
  Step();
  EXPECT_TRUE(coinSource.IsPlaying());
  EXPECT_LT(coinSource.Volume(), 0.8f) << "fading";

  system->SetAudio("Music", false);
  EXPECT_FALSE(coinSource.IsPlaying()) << "the first fade ended when the second began";
  EXPECT_FLOAT_EQ(coinSource.Volume(), 0.8f);
  EXPECT_TRUE(music.IsPlaying());
  const std::vector<float> volumes = FadeVolumes(music, 20);
  EXPECT_EQ(volumes.size(), 6u) << "volume 1 fades in 0.1 s";
  EXPECT_FALSE(music.IsPlaying());
  EXPECT_FLOAT_EQ(music.Volume(), 1);
  EXPECT_EQ(music.PlayCount(), 1) << "a stop does not play again";
}

TEST_F(SoundSystemTest, SilentAndIdleSoundsStopAtTheirConfiguredVolume) {
  // A sound at volume 0 has nothing to fade: it stops in the next tween step.
  system->SetAudio("Mute", true);
  system->SetAudio("Mute", false);
  AudioSource& mute = Source("Mute");
  Step();
  EXPECT_FALSE(mute.IsPlaying());
  EXPECT_EQ(mute.Volume(), 0);

  // A sound whose playback already ended still runs the fade and stays stopped.
  system->SetAudio("Coin", true);
  AudioSource& c = Source("Coin");
  Simulate(1.1f);
  ASSERT_FALSE(c.IsPlaying());
  system->SetAudio("Coin", false);
  Step(10);
  EXPECT_FALSE(c.IsPlaying());
  EXPECT_FLOAT_EQ(c.Volume(), 0.8f);
  EXPECT_EQ(c.PlayCount(), 1);
}

TEST_F(SoundSystemTest, UnknownAndNeverPlayedIdentifiersAreIgnoredQuietly) {
  system->SetAudio("Nope", true);
  system->SetAudio("Coin", false);
  system->SetAudio("coin", true);  // names are case-sensitive
  Step();
  EXPECT_TRUE(system->createdSounds.empty());
  EXPECT_TRUE(log().Entries().empty());
}

TEST_F(SoundSystemTest, AFadeWhosePlayerGoesAwayIsKilledWithIt) {
  system->SetAudio("Music", true);
  system->SetAudio("Music", false);
  Step();
  engine().Destroy(system->gameObject());
  Step(2);  // gone at the end of the first frame; the fade dies at its next step
  EXPECT_EQ(Tween::CompleteById(SoundSystem::VOLUME_DOWN), 0) << "no fade left to finish";
  Step(10);  // the sanitizer run would see any touch of the destroyed source
}

TEST_F(SoundSystemTest, TheSoundListAndTheOperationsComeFromData) {
  WriteAsset("audio/Beep.json", R"({"type": "AudioClip", "fields": {"file": "audio/beep.wav", "length": 0.25}})");
  WriteAsset("build.json", R"({"scenes": ["scenes/S.json"]})");
  WriteAsset("scenes/S.json", R"({"objects": [
    {"name": "Sounds", "id": "sounds", "components": [{"type": "SoundSystem", "fields": {"sounds": [
      {"ID": "Beep", "clip": "asset:audio/Beep.json", "volume": 0.5, "loop": true}]}}]},
    {"name": "Button", "components": [{"type": "Button", "fields": {"onClick": [
      {"target": "#sounds", "component": "SoundSystem", "operation": "Play", "argument": "Beep"},
      {"target": "#sounds", "component": "SoundSystem", "operation": "Stop", "argument": "Beep"}]}}]}]})");
  engine().Scenes().ReadBuildOrder();
  ASSERT_NE(engine().Scenes().Load(0), nullptr);
  engine().DestroyImmediate(system->gameObject().transform().Parent()->gameObject());
  auto* loaded = SoundSystem::Instance();
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(loaded->sounds.size(), 1u);
  EXPECT_FLOAT_EQ(loaded->sounds[0].volume, 0.5f);
  ASSERT_NE(loaded->sounds[0].clip.Get(), nullptr);
  EXPECT_FLOAT_EQ(loaded->sounds[0].clip->Length(), 0.25f);
  // A button that plays and then stops the sound: the stop starts a fade of the playing sound.
  engine().FindObjectOfType<Button>()->OnClick().Invoke();
  AudioPlayer* player = loaded->PlayerOf("Beep");
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->audioSource->IsPlaying());
  Step(3);
  EXPECT_FALSE(player->audioSource->IsPlaying());
  EXPECT_FLOAT_EQ(player->audioSource->Volume(), 0.5f);
}

}  // namespace
