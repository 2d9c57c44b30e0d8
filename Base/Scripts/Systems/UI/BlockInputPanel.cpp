/*
 * Ties the panel's visibility to the stage flow: either stage result shows it, and a loaded scene
 * hides it. OnEnable registers the listeners and OnDisable removes the same ones; without a
 * Managers instance both do nothing.
 */
#include "Base/Scripts/Systems/UI/BlockInputPanel.h"

#include "Base/Scripts/Systems/Foundations/Managers.h"
#include "Base/Scripts/Systems/GameFlow/GameManager.h"
#include "Base/Scripts/Systems/GameFlow/SceneController.h"

void BlockInputPanel::OnEnable() {
  if (!Managers::Instance()) return;
  if (GameManager* game = GameManager::Instance()) {
    // UIPanelBase is named because the registered methods belong to the base class, not to this
    // one.
    game->OnStageSuccess.AddListener<UIPanelBase>(this, &UIPanelBase::ShowPanel);
    game->OnStageFail.AddListener<UIPanelBase>(this, &UIPanelBase::ShowPanel);
  }
  if (SceneController* scenes = SceneController::Instance())
    scenes->OnSceneLoaded.AddListener<UIPanelBase>(this, &UIPanelBase::HidePanel);
}

void BlockInputPanel::OnDisable() {
  if (!Managers::Instance()) return;
  if (GameManager* game = GameManager::Instance()) {
    game->OnStageSuccess.RemoveListener<UIPanelBase>(this, &UIPanelBase::ShowPanel);
    game->OnStageFail.RemoveListener<UIPanelBase>(this, &UIPanelBase::ShowPanel);
  }
  if (SceneController* scenes = SceneController::Instance())
    scenes->OnSceneLoaded.RemoveListener<UIPanelBase>(this, &UIPanelBase::HidePanel);
}
