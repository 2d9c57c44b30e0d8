#pragma once

#include <string>

#include "Base/Scripts/Systems/UI/UIPanelBase.h"
#include "platform/core/Ref.h"

/// A panel of the scene's canvas under the identifier game code asks for it by.
struct UIPanel {
  std::string panelID;
  platform::Ref<UIPanelBase> panel;

  template <class V>
  void Fields(V& v) {
    v("panelID", panelID);
    v("panel", panel);
  }
};
