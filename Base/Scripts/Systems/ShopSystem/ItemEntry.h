#pragma once

#include <optional>
#include <string>

/// One item of the shop's catalogue.
struct ItemEntry {
  static constexpr const char* kXmlName = "ItemEntry";

  /// The item's key; absent (no element in the file) when it has none.
  std::optional<std::string> itemName;
  int price = 0;
  bool hasBought = false;

  template <class V>
  void Fields(V& v) {
    v("itemName", itemName);
    v("price", price);
    v("hasBought", hasBought);
  }
};
