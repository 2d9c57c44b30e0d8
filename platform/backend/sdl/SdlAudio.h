#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"
#include "platform/engine/EngineSystem.h"

struct Mix_Chunk;

namespace platform {
class AudioClip;
class AudioSource;
}  // namespace platform

namespace platform::sdl {

/// Plays the audio model's sources through SDL_mixer. At the end of every frame it starts the clips of
/// sources that began playing, stops those that stopped, were disabled or destroyed, and follows their
/// volume. The sound device opens once an enabled source has a clip; without one the model goes on alone
/// and a single line says so.
///
/// A clip whose length is unknown would be ended by the model at its first step; so in phase 2, before
/// the model advances playback, the clips of enabled sources learn their lengths from their files.
class SdlAudio final : public EngineSystem {
 public:
  static constexpr int kChannels = 32;

  /// Clip files are relative to `assetsDir`.
  explicit SdlAudio(std::filesystem::path assetsDir);
  ~SdlAudio() override;

  void SampleInput() override;
  void EndFrame() override;
  /// Holds every sound while the window is away, and lets them go on after.
  void SetPaused(bool paused);

  bool DeviceOpen() const { return device_ == Device::Open; }
  /// The mixer channel sounding `source`, or -1.
  int ChannelOf(const AudioSource& source) const;

 private:
  struct Voice {
    ObjectId source;
    int channel;
    int plays;  // the source's play count when this voice started
    float volume;
  };
  bool OpenDevice();
  Mix_Chunk* ChunkFor(AudioClip& clip);
  void Start(AudioSource& source);
  /// The source's volume as the player hears it: none while the audio model is muted.
  static float Heard(const AudioSource& source);

  std::filesystem::path assetsDir_;
  enum class Device { Untried, Open, Missing } device_ = Device::Untried;
  bool paused_ = false;
  std::vector<Voice> voices_;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;  // by file; null when it could not be read
};

}  // namespace platform::sdl
