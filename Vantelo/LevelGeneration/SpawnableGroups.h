#pragma once

#include <vector>

#include "Vantelo/LevelGeneration/Group.h"
#include "platform/core/Ref.h"

namespace Vantelo::LevelGeneration {

/// Group templates of one difficulty.
struct SpawnableGroups {
  std::vector<platform::Ref<Group>> Groups;

  template <class V>
  void Fields(V& v) {
    v("Groups", Groups);
  }
};

}  // namespace Vantelo::LevelGeneration
