/*
 * Keeps the playback state of one source: enabling registers it with the audio system, whose
 * animation step then calls Advance on it, and disabling unregisters it and stops playback.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

namespace platform {

void AudioSource::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) {
    Log::Warning("Can not play a disabled audio source");
    return;
  }
  if (!clip_) return;
  playing_ = true;
  time_ = 0;
  // Advance skips this frame, so the position stays 0 until the next one.
  startFrame_ = engine().FrameCount();
  ++plays_;
}

void AudioSource::Stop() {
  playing_ = false;
  time_ = 0;
}

void AudioSource::Advance(float dt, uint64_t frame) {
  if (!playing_ || frame == startFrame_) return;
  const AudioClip* clip = clip_.Get();
  if (!clip) {  // the clip asset went away mid-play
    Stop();
    return;
  }
  const float length = clip->Length();
  time_ += dt;
  if (length <= 0) {
    // With no known length a looping source just keeps counting, without wrapping.
    if (!loop_) Stop();
    return;
  }
  if (time_ < length) return;
  // The overshoot carries over: with length 2, a position of 2.3 wraps to 0.3.
  if (loop_)
    time_ = std::fmod(time_, length);
  else
    Stop();
}

void AudioSource::OnEnable() {
  engine().Audio().Sources().Add(this);
  if (playOnAwake_) Play();
}

void AudioSource::OnDisable() {
  engine().Audio().Sources().Remove(this);
  Stop();
}

}  // namespace platform
