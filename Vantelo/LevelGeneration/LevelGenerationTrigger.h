#pragma once

#include "Vantelo/LevelGeneration/LevelGenerator.h"
#include "platform/core/Math.h"
#include "platform/core/Range.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace Vantelo::LevelGeneration {

/// The entrance to a generated level, on a trigger collider: the worker stepping in has `_levelGenerator`
/// build the level and switches the entrance off until the level is removed.
class LevelGenerationTrigger : public platform::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("_levelGenerator", _levelGenerator);
    v("_levelStartingPoint", _levelStartingPoint);
    v("_backPortalSpawnPoint", _backPortalSpawnPoint);
    v("_level", _level, platform::Range{0, 10000});
    v("_difficulty", _difficulty, platform::Range{0, 1000000});
    v("_tileLength", _tileLength, platform::Range{0, 1000});
  }

  void OnTriggerEnter(platform::Collider& other) override;

 private:
  platform::Ref<LevelGenerator> _levelGenerator;
  /// Where the first tile is laid.
  platform::Ref<platform::Transform> _levelStartingPoint;
  /// The back portal's offset from the starting point.
  platform::Vec3 _backPortalSpawnPoint{0};
  /// Index into the generator's level data.
  int _level = 0;
  /// The level's difficulty budget.
  int _difficulty = 0;
  /// Tiles that carry a group.
  int _tileLength = 0;
};

}  // namespace Vantelo::LevelGeneration
