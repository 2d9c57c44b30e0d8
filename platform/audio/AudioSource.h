#pragma once

#include <cstdint>

#include "platform/audio/AudioClip.h"
#include "platform/core/Range.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {

/// Plays a clip on its object. Headless there is no device and the source only keeps its state: the
/// playback position advances by each later frame's unscaled time (audio ignores the time scale), and
/// a clip that does not loop stops once the position reaches its length, or, when the length is not
/// known, at the first audio step after the frame it started in.
class AudioSource final : public Component {
 public:
  AudioClip* Clip() const { return clip_.Get(); }
  void SetClip(AudioClip* clip) { clip_ = clip; }
  /// 0 to 1.
  float Volume() const { return volume_; }
  void SetVolume(float volume);
  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool PlayOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool playOnAwake) { playOnAwake_ = playOnAwake; }

  /// Plays the clip from its start, also when it is already playing. Without a clip nothing happens;
  /// on a source that is disabled or inactive it logs a warning and does nothing.
  void Play();
  void Stop();
  bool IsPlaying() const { return playing_; }
  /// Seconds into the clip.
  float Time() const { return time_; }
  /// Number of times playback started since the source was created.
  int PlayCount() const { return plays_; }

  /// One audio step of `unscaledDeltaTime` seconds in frame `frame`; called by the audio system.
  void Advance(float unscaledDeltaTime, uint64_t frame);

  template <class V>
  void Fields(V& v) {
    v("clip", clip_);
    v("volume", volume_, Range{0, 1});
    v("loop", loop_);
    v("playOnAwake", playOnAwake_);
  }

  void OnEnable() override;
  void OnDisable() override;

 private:
  Ref<AudioClip> clip_;
  float volume_ = 1;
  bool loop_ = false;
  bool playOnAwake_ = true;

  bool playing_ = false;
  float time_ = 0;
  uint64_t startFrame_ = 0;
  int plays_ = 0;
};

}  // namespace platform
