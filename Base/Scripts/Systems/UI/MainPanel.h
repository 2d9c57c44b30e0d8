#pragma once

#include <vector>

#include "Base/Scripts/Systems/UI/LevelBarUnit.h"
#include "Base/Scripts/Systems/UI/UIPanelBase.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

/// The screen before a level starts: the stored coin count and a five-step level bar. Shown when the
/// scene controller announces a scene, hidden when the level starts.
///
/// The bar marks the shown level number ("FakeLevel") L: below 3 on step L - 1 with the scene's own
/// step texts, from 3 on in the middle step with the numbers L - 2 to L + 2.
class MainPanel : public UIPanelBase {
 public:
  /// Only the first five are used.
  std::vector<LevelBarUnit> levelBarUnits;
  platform::Ref<platform::Text> coinText;

  template <class V>
  void Fields(V& v) {
    v("levelBarUnits", levelBarUnits);
    v("coinText", coinText);
  }

  void OnEnable() override;
  void OnDisable() override;

 private:
  /// What a scene announcement shows: the panel, the coins and the level bar. The panel's ShowPanel
  /// stays the plain one.
  void ShowMainPanel();
  void HideMainPanel() { HidePanel(); }
  void SetLevelBar(int level);
};
