/*
 * Gives a player an audio source unless it already has one.
 */
#include "Base/Scripts/Systems/SoundSystem/AudioPlayer.h"

#include "platform/scene/GameObject.h"

void AudioPlayer::OnCreate() {
  if (!audioSource) audioSource = gameObject().AddComponent<platform::AudioSource>();
}
