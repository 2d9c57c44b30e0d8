#pragma once

#include "Base/Scripts/Systems/ShopSystem/ShopItem.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/Text.h"

/// One row of the coin runner's shop: shows the item's catalogue price and whether it is owned, and
/// buys it with collected coins ("Coin").
class CoinShopItem : public platform::Component {
 public:
  /// The template's button for the catalogue item.
  platform::Ref<ShopItem> item;
  platform::Ref<platform::Text> priceText;
  /// "OWNED", "BUY" or "NEED MORE".
  platform::Ref<platform::Text> stateText;

  template <class V>
  void Fields(V& v) {
    v("item", item);
    v("priceText", priceText);
    v("stateText", stateText);
  }

  /// Whether the catalogue marks the item bought.
  bool Owned() const;
  void Refresh();
  /// Button: pays the price in coins and marks the item bought, if it is not owned and the coins suffice.
  void Buy();
};
