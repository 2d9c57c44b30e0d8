#pragma once

#include "Base/Scripts/Systems/UI/UIPanelBase.h"

/// Covers the screen from a stage result until the next level scene is ready, so that nothing behind
/// it takes a press meanwhile.
class BlockInputPanel : public UIPanelBase {
 public:
  void OnEnable() override;
  void OnDisable() override;
};
