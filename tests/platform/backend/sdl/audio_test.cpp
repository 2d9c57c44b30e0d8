/*
 * Checks that the audio model's sources are heard through SDL_mixer and fall silent with it. A
 * small WAV file is generated, wrapped in AudioClip assets and played by a source, while SdlAudio
 * runs as an engine system that follows the source during each step. Tests therefore change the
 * source, step, and then look at its channel and at the mixer. Clips whose file is absent or lies
 * outside the assets folder must stay silent and warn once.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include <SDL_mixer.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/backend/sdl/SdlAudio.h"
#include "platform/data/AssetDatabase.h"
#include "platform/persistence/Files.h"
#include "platform/scene/GameObject.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using platform::sdl::SdlAudio;
using testing_support::EngineFixture;

namespace {

/// A mono 16-bit WAV file of silence.
std::string Wav(int rate, float seconds) {
  // At 22050 Hz, 0.5 s gives 11025 samples, or 22050 bytes of data at two bytes each.
  const auto samples = static_cast<uint32_t>(rate * seconds);
  std::string wav;
  // WAV numbers are little-endian, so the lowest byte goes first whatever the machine's own order
  // is.
  auto put = [&](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) wav.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  };
  wav += "RIFF";
  // The RIFF size leaves out its own 8 leading bytes: 36 bytes of remaining header plus the data,
  // here 22086.
  put(36 + samples * 2, 4);
  wav += "WAVEfmt ";
  // The 16-byte format block: PCM, one channel, the sample rate, bytes per second, bytes per
  // sample frame and bits per sample. Bytes per second must equal the rate times 2.
  put(16, 4), put(1, 2), put(1, 2), put(static_cast<uint32_t>(rate), 4), put(static_cast<uint32_t>(rate) * 2, 4), put(2, 2), put(16, 2);
  wav += "data";
  put(samples * 2, 4);
  wav.append(samples * 2, '\0');
  return wav;
}

/// The audio model played through SDL_mixer on SDL's silent "dummy" device, which every machine has.
class SdlAudioTest : public EngineFixture {
 protected:
  void SetUp() override {
    // SDL reads the driver's name when it opens audio, so it has to be set before any sound plays;
    // the last argument overrides a value already in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EngineFixture::SetUp();
    WriteAsset("sounds/beep.wav", Wav(22050, 0.5f));
    WriteAsset("sounds/Beep.json", R"({ "type": "AudioClip", "fields": { "file": "sounds/beep.wav" } })");
    WriteAsset("sounds/Missing.json", R"({ "type": "AudioClip", "fields": { "file": "sounds/none.wav" } })");
    // The engine owns the system; the fixture only keeps a pointer to it.
    audio = &engine().AddSystem(std::make_unique<SdlAudio>(AssetsDir()));
    clip = engine().Assets().LoadAsset<AudioClip>("sounds/Beep.json");
    ASSERT_NE(clip, nullptr);
    source = Create("Speaker")->AddComponent<AudioSource>();
    source->SetClip(clip);
  }

  SdlAudio* audio = nullptr;
  AudioClip* clip = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(SdlAudioTest, APlayingSourceSoundsUntilItStopsAndItsClipLearnsItsLength) {
  EXPECT_FALSE(audio->DeviceOpen()) << "the device opens with the first sound";
  source->Play();
  Step();
  ASSERT_TRUE(audio->DeviceOpen()) << "no dummy audio device";
  // The clip's JSON gives no length, so the 0.5 s can only come from the loaded file.
  EXPECT_NEAR(clip->Length(), 0.5f, 0.01f);
  EXPECT_GE(audio->ChannelOf(*source), 0);
  Simulate(0.25f);
  EXPECT_TRUE(source->IsPlaying()) << "the model keeps playing for the clip's length";
  EXPECT_GE(audio->ChannelOf(*source), 0);
  source->Stop();
  Step();
  // The channel is given up in the step after Stop, and -1 means the source has none.
  EXPECT_EQ(audio->ChannelOf(*source), -1);
  // Passing -1 makes the mixer count its playing channels, so nothing may be left sounding
  // anywhere.
  EXPECT_EQ(Mix_Playing(-1), 0);

  // Restarted, then its object destroyed: the sound goes with it.
  source->SetLoop(true);
  source->Play();
  Step();
  // Twice the clip's length.
  Simulate(1.0f);
  EXPECT_GE(audio->ChannelOf(*source), 0) << "a looping clip goes on past its length";
  engine().Destroy(source->gameObject());
  Step();
  // The source is gone with its object, so the mixer is asked and not ChannelOf.
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlAudioTest, AClipThatCannotBeReadIsTrackedSilentlyWithOneWarning) {
  // A sound file outside the assets folder is not read, even where one exists.
  const std::filesystem::path outside = DataDir() / "outside.wav";
  ASSERT_TRUE(Files::WriteAllText(outside, Wav(22050, 0.5f)));
  WriteAsset("sounds/Outside.json", R"({ "type": "AudioClip", "fields": { "file": "../outside.wav" } })");
  WriteAsset("sounds/Absolute.json", R"({ "type": "AudioClip", "fields": { "file": ")" + outside.string() + R"(" } })");
  for (const char* asset : {"sounds/Missing.json", "sounds/Outside.json", "sounds/Absolute.json"}) {
    // Clearing the log for each asset makes the count below cover this clip alone. It is played
    // twice, so a warning repeated on every play would be noticed.
    log().Clear();
    source->SetClip(engine().Assets().LoadAsset<AudioClip>(asset));
    source->Play();
    Step(3);
    source->Play();
    Step(3);
    EXPECT_EQ(audio->ChannelOf(*source), -1) << asset;
    EXPECT_EQ(log().Count(LogLevel::Warning), 1) << asset;
    // Missing.json names a path inside the assets folder that has no file, so only the other two
    // must be turned down for their path.
    if (std::strcmp(asset, "sounds/Missing.json") != 0) {
      EXPECT_TRUE(log().Contains("not a path inside the assets folder")) << asset;
    }
    EXPECT_EQ(Mix_Playing(-1), 0);
  }
}

}  // namespace
