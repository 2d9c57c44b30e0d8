#pragma once

#include <string>

#include "platform/core/Range.h"
#include "platform/scene/Component.h"

/// A shop button for one catalogue item: takes the item's price from the catalogue each time it becomes
/// active, and buys the item when pressed.
class ShopItem : public platform::Component {
 public:
  std::string itemName;
  int price = 0;
  /// The item's picture (a sprite name); nothing reads it here.
  std::string itemUI;

  template <class V>
  void Fields(V& v) {
    v("itemName", itemName);
    v("price", price, platform::Range{0, 1000000000});
    v("itemUI", itemUI);
  }

  void OnEnable() override;
  /// Button: buys the item.
  void OnItemBought();
};
