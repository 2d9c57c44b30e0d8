/*
 * Turns pointer presses into one start of the game and level per announced scene, and passes taps
 * on to bound listeners. isStarted is the latch between the two: OnSceneLoaded clears it through
 * AllowStart, and the next press seen by OnUpdate sets it.
 */
#include "Base/Scripts/Systems/Input/InputManager.h"

#include "Base/Scripts/Systems/Foundations/Managers.h"
#include "Base/Scripts/Systems/GameFlow/GameManager.h"
#include "Base/Scripts/Systems/GameFlow/LevelManager.h"
#include "Base/Scripts/Systems/GameFlow/SceneController.h"
#include "platform/input/InputSystem.h"

using platform::Input;

void InputManager::OnEnable() {
  if (!Managers::Instance()) return;
  if (SceneController* scenes = SceneController::Instance())
    scenes->OnSceneLoaded.AddListener(this, &InputManager::AllowStart);
}

void InputManager::OnDisable() {
  if (!Managers::Instance()) return;
  if (SceneController* scenes = SceneController::Instance())
    scenes->OnSceneLoaded.RemoveListener(this, &InputManager::AllowStart);
}

void InputManager::OnUpdate() {
  if (Input::PointerDown() && !isStarted) {
    // Latched even if a manager below is absent, so a later press does not retry the start.
    isStarted = true;
    if (GameManager* game = GameManager::Instance()) game->StartGame();
    if (LevelManager* levels = LevelManager::Instance()) levels->StartLevel();
  }
  OnTapHoldInput();
}

void InputManager::OnTapHoldInput() {
  if (Input::PointerDown())
    OnTapDown.Invoke();
  else if (Input::PointerUp())
    OnTapUp.Invoke();
}
