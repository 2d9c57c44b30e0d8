#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"

/// The game's pause menu. Escape opens and closes it, and it opens when the player leaves the game
/// (the window loses focus); while it is open the game stands still (time scale 0). Its buttons
/// resume, switch the sound on and off, reset the progress after a confirmation, and quit. M switches
/// the sound at any time. The sound setting is kept in the key-value store ("SoundStatus": 1 on, 0 off)
/// and applied when the menu comes alive.
class PauseMenu : public platform::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("menu", menu);
    v("confirmation", confirmation);
    v("soundLabel", soundLabel);
  }

  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

  /// The buttons' operations.
  void Open();
  void Resume();
  void ToggleSound();
  void AskReset();
  void CancelReset();
  void ConfirmReset();
  void QuitGame();

  bool IsOpen() const;
  bool SoundOn() const;

 private:
  void SetSound(bool on);
  void OnFocusLost() { Open(); }

  /// The menu's panel and the reset's confirmation, both authored inactive, and the sound button's label.
  platform::Ref<platform::GameObject> menu;
  platform::Ref<platform::GameObject> confirmation;
  platform::Ref<platform::Text> soundLabel;
  /// The time scale the menu stopped, given back on resume.
  float timeScale = 1;
};
