/*
 * Runs an endless hand swipe between a scene announcement and the level start. ShowTutorial
 * restarts the swipe from the position stored by OnStart, and HideTutorial ends it.
 */
#include "Base/Scripts/Systems/UI/TutorialPanel.h"

#include "Base/Scripts/Systems/GameFlow/LevelManager.h"
#include "Base/Scripts/Systems/GameFlow/SceneController.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"

using platform::Tween;

void TutorialPanel::OnStart() {
  if (swerveHand) handStartPosition = swerveHand->transform().LocalPosition();
}

void TutorialPanel::OnEnable() {
  if (SceneController* scenes = SceneController::Instance()) scenes->OnSceneLoaded.AddListener(this, &TutorialPanel::ShowTutorial);
  if (LevelManager* levels = LevelManager::Instance()) levels->OnLevelStart.AddListener(this, &TutorialPanel::HideTutorial);
}

void TutorialPanel::OnDisable() {
  if (SceneController* scenes = SceneController::Instance())
    scenes->OnSceneLoaded.RemoveListener(this, &TutorialPanel::ShowTutorial);
  if (LevelManager* levels = LevelManager::Instance()) levels->OnLevelStart.RemoveListener(this, &TutorialPanel::HideTutorial);
}

void TutorialPanel::ShowTutorial() {
  SetPanel(false, 1, true, true);
  if (!swerveHand) return;
  platform::Transform& hand = swerveHand->transform();
  Tween::KillByTarget(hand);  // a second announcement without a level start must not stack swipes
  // The kill leaves the hand wherever the old swipe had brought it, so it is put back before the
  // new one starts.
  hand.SetLocalPosition(handStartPosition);
  // With endless loops the tween never finishes by itself; there and back takes 2 × 1.5 = 3
  // seconds.
  Tween::LocalMoveX(hand, SWIPE_TO_X, SWIPE_SECONDS).SetEase(platform::Ease::Linear).SetLoops(-1, platform::LoopType::Yoyo);
}

void TutorialPanel::HideTutorial() {
  SetPanel(false, 0, false, false);
  // Hiding only changes the canvas group, so the swipe has to be stopped separately.
  if (swerveHand) Tween::KillByTarget(swerveHand->transform());
}
