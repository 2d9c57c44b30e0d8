#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"

namespace platform {

AudioSystem::AudioSystem(Engine& engine) : engine_(engine) {}

void AudioSystem::SceneWentLive(Scene&) {
  // With room for sources that join in play, such as a sound's player the first time it plays.
  sources_.Reserve(static_cast<std::size_t>(engine_.CountObjectsOfType<AudioSource>(true)) + kJoiningInPlay);
}

float AudioSystem::HeardVolume(const AudioSource& source) const { return muted_ ? 0.0f : source.Volume(); }

void AudioSystem::Animate(float) {
  // Advancing only changes the sources' own state; the list does not change during the walk.
  const float dt = engine_.UnscaledDeltaTime();
  const uint64_t frame = engine_.FrameCount();
  for (AudioSource* s : sources_.Items()) s->Advance(dt, frame);
}

}  // namespace platform
