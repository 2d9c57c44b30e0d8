/*
 * Scans the records in list order, so the earliest duplicate wins.
 */
#include "Base/Scripts/Systems/UI/UISceneCanvasManager.h"

UIPanelBase* UISceneCanvasManager::GetPanelByID(const std::string& ID) const {
  for (const UIPanel& record : panels)
    if (record.panelID == ID) return record.panel.Get();
  return nullptr;
}
