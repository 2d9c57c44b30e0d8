#pragma once

#include "Base/Scripts/Systems/UI/UIPanelBase.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

/// The coin runner's shop over the end-of-level panels: the catalogue's items with their prices, and
/// the coins to spend. Every show and every purchase brings its rows up to date.
class ShopPanel : public UIPanelBase {
 public:
  platform::Ref<platform::Text> coinText;

  template <class V>
  void Fields(V& v) {
    v("coinText", coinText);
  }

  void OnStart() override { HidePanel(); }
  void ShowPanel() override;
  /// Writes the coins and brings every row up to date (after a purchase, for one).
  void Refresh();
};
