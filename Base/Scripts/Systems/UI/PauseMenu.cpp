/*
 * Opens and closes the pause menu, stopping time while it is open, and switches the sound. Escape,
 * the buttons and the loss of focus all end in Open or Resume, which alone change the time scale
 * here. The mute state is held by the audio system and only its setting is stored.
 */
#include "Base/Scripts/Systems/UI/PauseMenu.h"

#include "Base/Scripts/Systems/GameFlow/PlayerPrefKeys.h"
#include "Base/Scripts/Systems/GameFlow/ProgressReset.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/input/Keyboard.h"
#include "platform/persistence/KeyValueStore.h"

void PauseMenu::OnEnable() {
  engine().Keyboard().AddEscapeHandler();
  engine().FocusLost().Add(this, &PauseMenu::OnFocusLost);
  // Applies the stored setting without writing it; an absent one counts as on.
  SetSound(engine().Prefs().GetInt(PlayerPrefKeys::SoundStatus, 1) != 0);
}

void PauseMenu::OnDisable() {
  engine().Keyboard().RemoveEscapeHandler();
  engine().FocusLost().Remove(this, &PauseMenu::OnFocusLost);
  // Disabling an open menu would otherwise leave the game at time scale 0.
  if (IsOpen()) Resume();
}

bool PauseMenu::IsOpen() const {
  const platform::GameObject* m = menu.Get();
  return m && m->ActiveSelf();
}

bool PauseMenu::SoundOn() const {
  return !engine().Audio().Muted();
}

void PauseMenu::OnUpdate() {
  if (platform::Keyboard::Down(platform::KeyCode::M)) ToggleSound();
  if (!platform::Keyboard::Down(platform::KeyCode::Escape)) return;
  // Escape backs out of the question first, then out of the menu.
  if (const platform::GameObject* c = confirmation.Get(); c && c->ActiveSelf())
    CancelReset();
  else if (IsOpen())
    Resume();
  else
    Open();
}

void PauseMenu::Open() {
  platform::GameObject* m = menu.Get();
  // Losing focus may call this while the menu is already open. Without the check the saved time
  // scale would become 0, and resuming would leave the game stopped.
  if (!m || m->ActiveSelf()) return;
  m->SetActive(true);
  if (platform::GameObject* c = confirmation.Get()) c->SetActive(false);
  timeScale = engine().TimeScale();
  engine().SetTimeScale(0);
}

void PauseMenu::Resume() {
  if (platform::GameObject* c = confirmation.Get()) c->SetActive(false);
  platform::GameObject* m = menu.Get();
  // A closed menu has stopped nothing, so the time scale is left as it is.
  if (!m || !m->ActiveSelf()) return;
  m->SetActive(false);
  engine().SetTimeScale(timeScale);
}

void PauseMenu::SetSound(bool on) {
  engine().Audio().SetMuted(!on);
  if (platform::Text* label = soundLabel.Get()) label->SetText(on ? "SOUND: ON" : "SOUND: OFF");
}

void PauseMenu::ToggleSound() {
  const bool on = !SoundOn();
  SetSound(on);
  engine().Prefs().SetInt(PlayerPrefKeys::SoundStatus, on ? 1 : 0);
}

void PauseMenu::AskReset() {
  if (platform::GameObject* c = confirmation.Get()) c->SetActive(true);
}

void PauseMenu::CancelReset() {
  if (platform::GameObject* c = confirmation.Get()) c->SetActive(false);
}

void PauseMenu::ConfirmReset() {
  // Closes the menu and restores the time scale before the progress is reset.
  Resume();
  ProgressReset::StartOver(engine());
}

void PauseMenu::QuitGame() {
  engine().Quit();
}
