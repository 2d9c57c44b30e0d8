#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/data/Asset.h"
#include "platform/scene/GameObject.h"

namespace Vantelo::LevelGeneration {

class LevelGeneratorData;
class Portal;
class Tile;

/// Builds a short linear level behind an entrance: a back portal, a start tile, `tileLength` tiles that
/// each carry a group, and an exit tile with the exit portal. One shared asset holds at most the one
/// current level of all the entrances that use it; either portal removes it and brings the entrance back.
///
/// Group difficulties follow a budget: once the budget left pays for the maximum difficulty on every
/// remaining tile, each tile takes the maximum; below that, a random difficulty under the maximum. The
/// budget may run negative.
class LevelGenerator : public platform::Asset {
 public:
  template <class V>
  void Fields(V& v) {
    v("_datas", _datas);
    v("_townPortal", _townPortal);
  }

  /// The run-time state starts empty with every load.
  void OnLoad() override;

  /// Records and deactivates `levelEntrance`, places the back portal at `tileStartingPoint` +
  /// `backPortalPoint` and lays the tiles from `tileStartingPoint` with `_datas[level]`. A level that
  /// cannot be made (no such data, no templates) logs an error and changes nothing.
  void Generate(int level, int difficulty, int tileLength, platform::Vec3 tileStartingPoint, platform::Vec3 backPortalPoint,
                platform::GameObject* levelEntrance);
  /// Brings the recorded entrance back and destroys (at the end of the frame) everything generated.
  void DestroyLevel();

  platform::GameObject* LevelEntrance() const { return _levelEntrance.Get(); }
  /// Everything generated for the current level: the back portal, the tiles (their groups are their
  /// children) and the exit portal.
  const std::vector<platform::Ref<platform::GameObject>>& InstantiatedLevel() const { return _instantiatedLevel; }

 private:
  void SpawnLevel(const LevelGeneratorData& data, int difficulty, int tileLength, platform::Vec3 tileStartingPoint);
  Tile* InstantiateLand(const Tile& tile, platform::Vec3 position);

  std::vector<platform::Ref<LevelGeneratorData>> _datas;
  platform::Ref<Portal> _townPortal;
  platform::Ref<platform::GameObject> _levelEntrance;
  std::vector<platform::Ref<platform::GameObject>> _instantiatedLevel;
};

}  // namespace Vantelo::LevelGeneration
