#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"
#include "platform/engine/EngineSystem.h"

namespace platform {
class AudioClip;
class AudioSource;
}  // namespace platform

namespace platform::web {

/// Plays the audio model's sources through the browser's Web Audio, as the desktop's SDL_mixer player
/// does: at the end of every frame it starts the clips of sources that began playing, stops those that
/// stopped, were disabled or destroyed, and follows their volume. Clips are decoded by the browser
/// the first time a source holds them; the browser lets sound out only after the player's first touch
/// or key, so sounds before that are silent (the model does not wait for them).
///
/// In phase 2 the clips of enabled sources learn their lengths from their files' headers, before the
/// model's first step would end a clip of unknown length.
class WebAudio final : public EngineSystem {
 public:
  /// Clip files are relative to `assetsDir`.
  explicit WebAudio(std::filesystem::path assetsDir);
  ~WebAudio() override;

  void SampleInput() override;
  void EndFrame() override;
  /// Holds every sound while the page is away, and lets them go on after.
  void SetPaused(bool paused);

 private:
  struct Voice {
    ObjectId source;
    int voice;  // the page's handle, or -1 without a sound
    int plays;  // the source's play count when this voice started
    float volume;
  };
  /// The page's handle of the clip's decoded sound, or -1 when its file cannot be read.
  int SoundFor(AudioClip& clip);
  void Start(AudioSource& source);

  std::filesystem::path assetsDir_;
  bool available_ = true;
  std::vector<Voice> voices_;
  std::unordered_map<std::string, int> sounds_;  // by file
  int nextVoice_ = 1;
};

}  // namespace platform::web
