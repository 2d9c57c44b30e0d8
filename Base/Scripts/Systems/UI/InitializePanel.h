#pragma once

#include "Base/Scripts/Systems/UI/UIPanelBase.h"

/// Shown from its first frame until the scene controller announces the first scene it loaded.
class InitializePanel : public UIPanelBase {
 public:
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
};
