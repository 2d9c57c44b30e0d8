#pragma once

#include <string>
#include <vector>

#include "Base/Scripts/Systems/Foundations/Singleton.h"
#include "Base/Scripts/Systems/UI/UIPanel.h"

/// The panels of the scene's canvas by identifier, for game code that wants one.
class UISceneCanvasManager : public Singleton<UISceneCanvasManager> {
 public:
  std::vector<UIPanel> panels;

  template <class V>
  void Fields(V& v) {
    v("panels", panels);
  }

  /// The panel of the first record with this identifier (exact, case-sensitive), or null.
  UIPanelBase* GetPanelByID(const std::string& ID) const;
};
