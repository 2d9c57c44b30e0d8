#pragma once

#include "platform/core/Math.h"
#include "platform/core/Range.h"
#include "platform/data/EnumInfo.h"
#include "platform/scene/Component.h"

namespace platform {

/// What a particle system does to its object once it has finished.
enum class ParticleStopAction { None, Disable, Destroy };

/// A particle effect, modelled by its clock: it emits for `duration` seconds (for ever when looping),
/// and once emission ends, by time or by Stop, its last particles live out `startLifetime` seconds.
/// Then it has finished: IsPlaying turns false and the stop action applies (a destroy at the end of
/// that frame). The clock runs in the animation phase on scaled time; the backend draws from it.
class ParticleSystem final : public Component {
 public:
  /// Starts emitting from the beginning; no effect while it is emitting.
  void Play();
  /// Ends emission; the particles already out finish their lifetime.
  void Stop();
  /// Ends emission and removes every particle: finished at once.
  void StopAndClear();
  /// From Play until the last particle is gone.
  bool IsPlaying() const { return alive_; }
  bool IsEmitting() const { return emitting_; }
  /// Seconds since the last Play.
  float Time() const { return time_; }

  float Duration() const { return duration_; }
  void SetDuration(float seconds) { duration_ = seconds; }
  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool PlayOnAwake() const { return playOnAwake_; }
  float StartLifetime() const { return startLifetime_; }
  void SetStartLifetime(float seconds) { startLifetime_ = seconds; }
  float StartSize() const { return startSize_; }
  const Vec4& StartColor() const { return startColor_; }
  /// Particles per second while emitting (for the backend).
  float EmissionRate() const { return emissionRate_; }
  ParticleStopAction StopAction() const { return stopAction_; }
  void SetStopAction(ParticleStopAction action) { stopAction_ = action; }

  /// Advances the clock; true when the system finished during this call or since the last one.
  bool Advance(float deltaTime);
  /// Applies the stop action; called by the render system after its walk.
  void ApplyStopAction();

  template <class V>
  void Fields(V& v) {
    v("duration", duration_, Range{0, 3600});
    v("loop", loop_);
    v("playOnAwake", playOnAwake_);
    v("startLifetime", startLifetime_, Range{0, 3600});
    v("startSize", startSize_, Range{0, 10000});
    v("startColor", startColor_);
    v("emissionRate", emissionRate_, Range{0, 10000});
    v("stopAction", stopAction_);
  }

  void OnEnable() override;
  void OnDisable() override;

 private:
  float duration_ = 5;
  bool loop_ = true;
  bool playOnAwake_ = true;
  float startLifetime_ = 5;
  float startSize_ = 1;
  Vec4 startColor_{1};
  float emissionRate_ = 10;
  ParticleStopAction stopAction_ = ParticleStopAction::None;

  bool alive_ = false;
  bool emitting_ = false;
  bool finishedPending_ = false;  // finished outside the walk (StopAndClear); reported by the next Advance
  float time_ = 0;
  float tailLeft_ = 0;  // seconds the last particles still live after emission ended
};

}  // namespace platform

PLATFORM_ENUM(platform::ParticleStopAction, "None", "Disable", "Destroy");
