#pragma once

#include "Base/Scripts/Systems/SoundSystem/Sound.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

/// The player object of one sound: the sound it plays and the audio source it brought with it.
class AudioPlayer : public platform::Component {
 public:
  Sound sound;
  platform::Ref<platform::AudioSource> audioSource;

  template <class V>
  void Fields(V& v) {
    v("sound", sound);
    v("audioSource", audioSource);
  }

  /// Adds the player's own audio source (a copy keeps the copied one).
  void OnCreate() override;
};
