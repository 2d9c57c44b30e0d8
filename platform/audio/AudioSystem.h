#pragma once

#include "platform/engine/EngineSystem.h"
#include "platform/render/ComponentRegistry.h"

namespace platform {

class AudioSource;
class Engine;

/// Keeps the enabled audio sources and advances their playback in the animation phase (4). A window
/// backend with a sound device reads the same sources to play them.
class AudioSystem final : public EngineSystem {
 public:
  /// Sources that may join the loaded scenes' own in play without the list growing.
  static constexpr std::size_t kJoiningInPlay = 32;

  explicit AudioSystem(Engine& engine);

  /// Enabled sources in the order they were enabled.
  ComponentRegistry<AudioSource>& Sources() { return sources_; }

  /// Every source goes quiet while muted (the player's sound switch); the sources keep playing, so
  /// they are heard again from where they are when it is switched back.
  bool Muted() const { return muted_; }
  void SetMuted(bool muted) { muted_ = muted; }
  /// The volume a source is heard at: its own, or none while muted.
  float HeardVolume(const AudioSource& source) const;

  void Animate(float deltaTime) override;
  /// Room for every audio source of the loaded scenes, switched off ones too, and kJoiningInPlay more.
  void SceneWentLive(Scene& scene) override;

 private:
  Engine& engine_;
  ComponentRegistry<AudioSource> sources_;
  bool muted_ = false;
};

}  // namespace platform
