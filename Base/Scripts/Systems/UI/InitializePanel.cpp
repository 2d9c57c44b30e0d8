/*
 * Shows the panel at start and hides it through the scene controller's loaded event.
 */
#include "Base/Scripts/Systems/UI/InitializePanel.h"

#include "Base/Scripts/Systems/Foundations/Managers.h"
#include "Base/Scripts/Systems/GameFlow/SceneController.h"

void InitializePanel::OnStart() { ShowPanel(); }

void InitializePanel::OnEnable() {
  if (!Managers::Instance()) return;
  // The listener stays after the first load, so later loads call HidePanel again while the
  // component is enabled.
  if (SceneController* scenes = SceneController::Instance())
    scenes->OnSceneLoaded.AddListener<UIPanelBase>(this, &UIPanelBase::HidePanel);
}

void InitializePanel::OnDisable() {
  if (!Managers::Instance()) return;
  if (SceneController* scenes = SceneController::Instance())
    scenes->OnSceneLoaded.RemoveListener<UIPanelBase>(this, &UIPanelBase::HidePanel);
}
