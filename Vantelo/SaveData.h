#pragma once

#include <string>
#include <vector>

#include "platform/core/OrderedMap.h"

namespace Vantelo {

/// The save file's record: parallel guid and value lists, with the dictionary as the working form.
struct SaveData {
  std::vector<std::string> keys;
  std::vector<int> values;
  /// Never written itself: flattened into the lists before writing, rebuilt from them after reading.
  platform::OrderedMap<std::string, int> saves;

  template <class V>
  void Fields(V& v) {
    v("keys", keys);
    v("values", values);
  }
  void OnBeforeWrite() {
    keys.clear();
    values.clear();
    for (const auto& [guid, value] : saves) {
      keys.push_back(guid);
      values.push_back(value);
    }
  }
  /// Pairs up to the shorter list.
  void OnAfterRead() {
    saves.Clear();
    for (std::size_t i = 0; i < keys.size() && i < values.size(); ++i) saves.Set(keys[i], values[i]);
  }
};

}  // namespace Vantelo
