#pragma once

#include <vector>

#include "platform/core/OrderedMap.h"

/// A dictionary that passes through the serialiser as two parallel lists. Derive with fixed key and
/// value types to use it.
template <class TKey, class TValue>
class SerializedDictionary : public platform::OrderedMap<TKey, TValue> {
 public:
  std::vector<TKey> keyData;
  std::vector<TValue> valueData;

  template <class V>
  void Fields(V& v) {
    v("keyData", keyData);
    v("valueData", valueData);
  }
  void OnBeforeWrite() {
    keyData.clear();
    valueData.clear();
    for (const auto& [k, value] : *this) {
      keyData.push_back(k);
      valueData.push_back(value);
    }
  }
  /// Entries past the shorter list are dropped; a later duplicate key overwrites the earlier value.
  void OnAfterRead() {
    this->Clear();
    for (std::size_t i = 0; i < keyData.size() && i < valueData.size(); ++i) this->Set(keyData[i], valueData[i]);
  }

 protected:
  SerializedDictionary() = default;
};
