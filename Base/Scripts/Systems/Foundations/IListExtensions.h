#pragma once

#include <utility>
#include <vector>

#include "platform/core/Random.h"

class IListExtensions {
 public:
  IListExtensions() = delete;

  /// Shuffles in place, drawing one random index per position but the last.
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    const int count = static_cast<int>(list.size());
    for (int i = 0; i + 1 < count; ++i) {
      const int j = platform::Random::Range(i, count);
      std::swap(list[i], list[j]);
    }
  }
};
