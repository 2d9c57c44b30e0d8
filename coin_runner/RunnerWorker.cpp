/*
 * Switches the mover with the level: the level's start leads to Release, either stage result to
 * Stop, and OnStart settles the first state.
 */
#include "coin_runner/RunnerWorker.h"

#include "Base/Scripts/Systems/GameFlow/GameManager.h"
#include "Base/Scripts/Systems/GameFlow/LevelManager.h"

void RunnerWorker::OnEnable() {
  if (LevelManager* levels = LevelManager::Instance()) levels->OnLevelStart.AddListener(this, &RunnerWorker::Release);
  if (GameManager* game = GameManager::Instance()) {
    game->OnStageSuccess.AddListener(this, &RunnerWorker::Stop);
    game->OnStageFail.AddListener(this, &RunnerWorker::Stop);
  }
}

void RunnerWorker::OnDisable() {
  if (LevelManager* levels = LevelManager::Instance()) levels->OnLevelStart.RemoveListener(this, &RunnerWorker::Release);
  if (GameManager* game = GameManager::Instance()) {
    game->OnStageSuccess.RemoveListener(this, &RunnerWorker::Stop);
    game->OnStageFail.RemoveListener(this, &RunnerWorker::Stop);
  }
}

void RunnerWorker::OnStart() {
  const LevelManager* levels = LevelManager::Instance();
  // If the level is already running, its start event may have passed, so the mover is left as it
  // is.
  if (!levels || !levels->IsLevelStarted()) Stop();
}

void RunnerWorker::Release() {
  if (mover) mover->SetEnabled(true);
}

void RunnerWorker::Stop() {
  if (mover) mover->SetEnabled(false);
  // Disabling the mover alone would leave the body its last velocity, so that is zeroed too; a
  // kinematic body is not driven by velocity and is skipped.
  if (body && !body->IsKinematic()) body->SetVelocity(platform::Vec3(0));
}
