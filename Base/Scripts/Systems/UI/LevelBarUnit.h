#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

/// One step of the main panel's level bar.
struct LevelBarUnit {
  /// Marks the current level.
  platform::Ref<platform::Image> activePanel;
  /// Marks a completed level.
  platform::Ref<platform::Image> pastLevel;
  /// The level number on this step.
  platform::Ref<platform::Text> levelText;

  template <class V>
  void Fields(V& v) {
    v("activePanel", activePanel);
    v("pastLevel", pastLevel);
    v("levelText", levelText);
  }
};
