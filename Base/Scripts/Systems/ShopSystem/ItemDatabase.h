#pragma once

#include <vector>

#include "Base/Scripts/Systems/ShopSystem/ItemEntry.h"

/// The shop's catalogue as its file holds it: the items, in order, inside a "ShopItems" element.
struct ItemDatabase {
  static constexpr const char* kXmlName = "ItemDatabase";

  std::vector<ItemEntry> list;

  template <class V>
  void Fields(V& v) {
    v("ShopItems", list);
  }
};
