/*
 * Builds one detached player per configured sound up front, so that a first play only has to
 * attach and configure it. Players that have been used are listed in createdSounds, and that list
 * decides the path of a request: an unlisted sound starts at once, a listed one fades out and then
 * restarts. Stopping uses the same fade without the restart.
 */
#include "Base/Scripts/Systems/SoundSystem/SoundSystem.h"

#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"

using platform::AudioSource;
using platform::Ref;
using platform::Tween;

void SoundSystem::OnCreate() {
  createdSounds.reserve(createdSounds.size() + sounds.size());
  transform().ReserveChildren(static_cast<int>(sounds.size()));
  preparedPlayers.reserve(sounds.size());
  for (const Sound& sound : sounds) {
    platform::GameObject* object = engine().CreateDetachedObject("AudioPlayer");
    auto* player = object->AddComponent<AudioPlayer>();
    player->sound = sound;
    // What the player's creation would add, ready: it keeps a source it already has.
    player->audioSource = object->AddComponent<AudioSource>();
    // Slot i belongs to sounds[i]; SetAudioPlayer relies on the two lists keeping the same order.
    preparedPlayers.push_back(object);
  }
}

void SoundSystem::OnDestroy() {
  // Slots already claimed are null, so this destroys just the players that were never attached.
  for (platform::GameObject* unused : preparedPlayers)
    if (unused) engine().DestroyImmediate(*unused);
  preparedPlayers.clear();
}

void SoundSystem::SetAudio(const std::string& Id, bool play) {
  if (play)
    PlayAudio(Id);
  else
    StopAudio(Id, false);
}

AudioPlayer* SoundSystem::PlayerOf(const std::string& Id) const {
  for (const Ref<AudioPlayer>& player : createdSounds)
    if (player && player->sound.ID == Id) return player.Get();
  return nullptr;
}

void SoundSystem::PlayAudio(const std::string& Id) {
  if (PlayerOf(Id)) {
    StopAudio(Id, true);
    return;
  }
  for (const Sound& sound : sounds) {
    if (sound.ID != Id) continue;
    SetAudioPlayer(sound);
    if (AudioSource* source = createdSounds.back()->audioSource.Get()) source->Play();
    return;
  }
}

// The sound is matched by address, not by identifier, so pass an element of `sounds` itself; a
// copy matches no slot and gets a newly created player.
void SoundSystem::SetAudioPlayer(const Sound& _sound) {
  std::size_t index = 0;
  while (index < sounds.size() && &sounds[index] != &_sound) ++index;
  platform::GameObject* object = index < preparedPlayers.size() ? preparedPlayers[index] : nullptr;
  AudioPlayer* player;
  if (object) {
    preparedPlayers[index] = nullptr;
    object->transform().SetParent(&transform(), false);
    player = object->GetComponent<AudioPlayer>();
  } else {
    object = engine().CreateObject("AudioPlayer", &transform());
    player = object->AddComponent<AudioPlayer>();
  }
  object->transform().SetPosition(platform::Vec3(0));
  player->sound = _sound;
  if (AudioSource* source = player->audioSource.Get()) {
    source->SetClip(_sound.clip.Get());
    source->SetVolume(_sound.volume);
    source->SetLoop(_sound.loop);
  }
  createdSounds.push_back(player);
}

void SoundSystem::StopAudio(const std::string& Id, bool playAgain) {
  AudioPlayer* player = PlayerOf(Id);
  if (!player || !player->audioSource) return;
  // The fade before this one ends now, so its source is stopped at its own volume.
  Tween::CompleteById(VOLUME_DOWN);
  AudioSource& source = *player->audioSource;
  // Read after the earlier fade has completed and put its volume back; read sooner, it could be a
  // half-faded level that would then be restored for good.
  const float restoreVolume = source.Volume();
  Ref<AudioSource> fading(&source);
  // Speed-based, so the time depends on the volume: at a FADE_SPEED of 2, a fade from 0.8 takes
  // 0.4 seconds.
  Tween::FloatFromTo(restoreVolume, 0.0f, FADE_SPEED,
                     [fading](float volume) {
                       if (fading) fading->SetVolume(volume);
                     })
      .SetSpeedBased()
      .SetId(VOLUME_DOWN)
      .SetTarget(source)
      .OnComplete([fading, restoreVolume, playAgain] {
        if (!fading) return;
        // The fade leaves the source at 0, so without this a replay would be silent.
        fading->SetVolume(restoreVolume);
        fading->Stop();
        if (playAgain) fading->Play();
      });
}
