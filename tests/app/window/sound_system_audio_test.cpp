/*
 * Drives game sounds through SDL_mixer and looks at the mixer channels that result. Both fixtures
 * add an SdlAudio system to the test engine; one then instantiates the sound template alone, the
 * other leaves it to its test to load a whole level. A test triggers a sound, steps the engine,
 * takes the AudioSource from PlayerOf and asks SdlAudio which channel carries it, a negative
 * number meaning none.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "Base/Scripts/Systems/SoundSystem/SoundSystem.h"
#include "Vantelo/DataAssets/SaveableRuntimeIntVariable.h"
#include "app/Game.h"
#include "platform/backend/sdl/SdlAudio.h"
#include "platform/data/AssetDatabase.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using platform::sdl::SdlAudio;
using testing_support::EngineFixture;

namespace {

/// The game's own sound system template and clips, played through SDL_mixer on the silent "dummy"
/// device: what a player hears in the window.
class SoundSystemAudioTest : public EngineFixture {
 protected:
  void RegisterTypes(TypeRegistry& types) override { app::RegisterAllTypes(types); }
  std::filesystem::path AssetsDir() override { return std::filesystem::path(HF_SOURCE_DIR) / "assets"; }
  void SetUp() override {
    // SDL reads this variable when its audio starts, so it has to be set before SdlAudio can open
    // a device; the final 1 overwrites a value already in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EngineFixture::SetUp();
    audio = &engine().AddSystem(std::make_unique<SdlAudio>(AssetsDir()));
    GameObject* prototype = engine().Assets().LoadTemplate("templates/SoundSystem.json");
    ASSERT_NE(prototype, nullptr);
    system = engine().Instantiate(*prototype)->GetComponent<SoundSystem>();
    ASSERT_NE(system, nullptr);
  }
  // Length in seconds worked out from the WAV itself, independently of the clip asset, or -1 when
  // SDL cannot load it. Only the byte count is needed, so the samples are freed at once.
  static float FileSeconds(const std::filesystem::path& wav) {
    SDL_AudioSpec format;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(wav.c_str(), &format, &buffer, &bytes)) return -1;
    SDL_FreeWAV(buffer);
    // Bytes over bytes per sample frame, over frames per second: 176400 bytes of 16-bit stereo at
    // 44100 Hz give 176400 / 4 / 44100 = 1 s.
    return static_cast<float>(bytes) / static_cast<float>(SDL_AUDIO_BITSIZE(format.format) / 8 * format.channels) /
           static_cast<float>(format.freq);
  }
  // Passing -1 as the volume queries it without changing it. A source without a channel must
  // return early, because Mix_Volume takes channel -1 to mean all channels and would answer with
  // their average.
  int ChannelVolume(const AudioSource& s) {
    const int channel = audio->ChannelOf(s);
    return channel < 0 ? -1 : Mix_Volume(channel, -1);
  }

  SdlAudio* audio = nullptr;
  SoundSystem* system = nullptr;
};

TEST_F(SoundSystemAudioTest, EveryGameSoundPlaysItsClipForTheClipsLength) {
  const char* ids[] = {"PickUp", "Coin", "Sale", "Unlock", "LevelStart", "LevelWin", "LevelFail"};
  // Ties the list to the template: a sound added there without an id here fails the test.
  ASSERT_EQ(system->sounds.size(), std::size(ids));
  for (const char* id : ids) {
    SCOPED_TRACE(id);
    system->SetAudio(id, true);
    Step();
    ASSERT_TRUE(audio->DeviceOpen()) << "no dummy audio device";
    AudioSource& s = *system->PlayerOf(id)->audioSource;
    EXPECT_GE(audio->ChannelOf(s), 0) << "the mixer could not read the clip";
    const float written = s.Clip()->Length();
    EXPECT_NEAR(written, FileSeconds(AssetsDir() / s.Clip()->File()), 0.001f) << "the clip asset's length is the file's";
    Simulate(written + 0.05f);
    EXPECT_FALSE(s.IsPlaying());
  }
  EXPECT_EQ(log().Count(LogLevel::Warning), 0);
}

TEST_F(SoundSystemAudioTest, AStopIsHeardAsAFadeOnTheMixerChannel) {
  system->SetAudio("LevelWin", true);  // volume 1, about a second long
  Step(3);
  AudioSource& s = *system->PlayerOf("LevelWin")->audioSource;
  ASSERT_EQ(ChannelVolume(s), MIX_MAX_VOLUME);
  system->SetAudio("LevelWin", false);
  std::vector<int> heard;
  // The channel is looked up again after each step, since the fade may end during it; the -1 of a
  // released channel therefore never enters the list of volumes.
  for (int frame = 0; frame < 10 && ChannelVolume(s) >= 0; ++frame) {
    Step();
    if (ChannelVolume(s) >= 0) heard.push_back(ChannelVolume(s));
  }
  ASSERT_GE(heard.size(), 4u) << "a 0.1 s fade spans several frames";
  for (std::size_t i = 1; i < heard.size(); ++i) EXPECT_LT(heard[i], heard[i - 1]);
  EXPECT_EQ(audio->ChannelOf(s), -1) << "silent once the fade is done";
}

/// The first yard with the window's audio: its sounds go to the mixer as the player makes them.
class YardAudioTest : public EngineFixture {
 protected:
  void RegisterTypes(TypeRegistry& types) override { app::RegisterAllTypes(types); }
  std::filesystem::path AssetsDir() override { return std::filesystem::path(HF_SOURCE_DIR) / "assets"; }
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EngineFixture::SetUp();
    audio = &engine().AddSystem(std::make_unique<SdlAudio>(AssetsDir()));
  }
  SdlAudio* audio = nullptr;
};

TEST_F(YardAudioTest, TheYardsOpeningAndAPaymentAreHeardOnMixerChannels) {
  ASSERT_NE(engine().Scenes().Load("Level1"), nullptr);
  Step(2);
  ASSERT_TRUE(audio->DeviceOpen()) << "no dummy audio device";
  SoundSystem* sounds = SoundSystem::Instance();
  ASSERT_NE(sounds, nullptr);
  ASSERT_NE(sounds->PlayerOf("LevelStart"), nullptr);
  EXPECT_GE(audio->ChannelOf(*sounds->PlayerOf("LevelStart")->audioSource), 0);

  // Money arriving, as a sale pays it.
  auto* money = engine().Assets().LoadAsset<Vantelo::DataAssets::SaveableRuntimeIntVariable>("data/Money.json");
  // Raises the value relative to what it holds, so the change counts as an increase whatever the
  // starting balance.
  money->SetRuntimeValue(money->RuntimeValue() + 5);
  Step();
  ASSERT_NE(sounds->PlayerOf("Coin"), nullptr);
  EXPECT_GE(audio->ChannelOf(*sounds->PlayerOf("Coin")->audioSource), 0);
  EXPECT_EQ(log().Count(LogLevel::Warning), 0);
}

}  // namespace
