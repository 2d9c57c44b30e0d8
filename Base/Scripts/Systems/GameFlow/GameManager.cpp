/*
 * Guards the game and stage events with flags, so that a repeated StartGame or EndGame raises
 * nothing; the stage flag is cleared when the scene controller reports a loaded scene.
 */
#include "Base/Scripts/Systems/GameFlow/GameManager.h"

#include "Base/Scripts/Systems/GameFlow/LevelManager.h"
#include "Base/Scripts/Systems/GameFlow/SceneController.h"

void GameManager::StartGame() {
  if (isGameStarted) return;
  // Set before the event, so a listener that calls StartGame again returns at once instead of
  // recursing.
  isGameStarted = true;
  OnGameStart.Invoke();
}

void GameManager::EndGame() {
  if (!isGameStarted) return;
  isGameStarted = false;
  OnGameEnd.Invoke();
}

void GameManager::CompleteStage(bool value) {
  LevelManager* levels = LevelManager::Instance();
  if (!levels || !levels->IsLevelStarted() || isStageCompleted) return;
  if (value)
    OnStageSuccess.Invoke();
  else
    OnStageFail.Invoke();
  isStageCompleted = true;
}

void GameManager::OnEnable() {
  if (SceneController* scenes = SceneController::Instance()) scenes->OnSceneLoaded.AddListener(this, &GameManager::OpenStage);
}

void GameManager::OnDisable() {
  if (SceneController* scenes = SceneController::Instance())
    scenes->OnSceneLoaded.RemoveListener(this, &GameManager::OpenStage);
}
