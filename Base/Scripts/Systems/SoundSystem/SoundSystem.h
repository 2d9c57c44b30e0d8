#pragma once

#include <string>
#include <vector>

#include "Base/Scripts/Systems/Foundations/Singleton.h"
#include "Base/Scripts/Systems/SoundSystem/AudioPlayer.h"
#include "Base/Scripts/Systems/SoundSystem/Sound.h"
#include "platform/core/Ref.h"

/// The template's sound player. Sounds play and stop by identifier; each gets its own player object,
/// a child of this one, the first time it plays, and keeps it. Stopping fades the volume out at
/// FADE_SPEED and then stops; playing a sound that has a player fades it out and starts it again.
/// Only one fade runs at a time: a new fade finishes the one before at once.
class SoundSystem : public Singleton<SoundSystem> {
 public:
  /// Volume units per second of a fade: a sound at volume 1 fades out in 0.1 s.
  static constexpr float FADE_SPEED = 10;
  /// The tween identifier every fade runs under.
  static constexpr const char* VOLUME_DOWN = "VolumeDown";

  /// The configured sounds; when two share an identifier the first wins.
  std::vector<Sound> sounds;
  /// One player per sound played so far, in order of first play. Run-time state; never shrinks.
  std::vector<platform::Ref<AudioPlayer>> createdSounds;

  template <class V>
  void Fields(V& v) {
    v("sounds", sounds);
    v("createdSounds", createdSounds);
  }

  /// Plays (`play` true) or fades out and stops the sound `Id`. An identifier with no sound, or a stop
  /// for a sound that never played, is ignored.
  void SetAudio(const std::string& Id, bool play);
  /// SetAudio with `play` true and false, for authored events and buttons.
  void Play(const std::string& Id) { SetAudio(Id, true); }
  void Stop(const std::string& Id) { SetAudio(Id, false); }

  /// The player of `Id`, or null while the sound has never played.
  AudioPlayer* PlayerOf(const std::string& Id) const;

  void OnCreate() override;
  void OnDestroy() override;

 private:
  void PlayAudio(const std::string& Id);
  void StopAudio(const std::string& Id, bool playAgain);
  void SetAudioPlayer(const Sound& _sound);

  /// For each configured sound, the objects of its player made ahead, out of every scene until the
  /// sound first plays: it then joins as a new player would, without taking anything from the heap in
  /// play. Null once used.
  std::vector<platform::GameObject*> preparedPlayers;
};
