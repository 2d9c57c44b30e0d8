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
  /// In place: a key that is there already is overwritten within its own capacity, so a save of the
  /// same variables takes nothing from the heap.
  void OnBeforeWrite() {
    keys.resize(saves.Size());
    values.resize(saves.Size());
    std::size_t i = 0;
    for (const auto& [guid, value] : saves) {
      keys[i] = guid;
      values[i] = value;
      ++i;
    }
  }
  /// Pairs up to the shorter list.
  void OnAfterRead() {
    saves.Clear();
    for (std::size_t i = 0; i < keys.size() && i < values.size(); ++i) saves.Set(keys[i], values[i]);
  }
};

}  // namespace Vantelo
