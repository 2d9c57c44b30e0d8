#pragma once

#include <string>
#include <vector>

#include "Vantelo/LevelGeneration/Group.h"
#include "Vantelo/LevelGeneration/SpawnableGroups.h"
#include "platform/core/Ref.h"
#include "platform/data/Asset.h"

namespace Vantelo::LevelGeneration {

class Tile;

/// One kind of generated level: its tile template and its group templates by difficulty, the position
/// in `_spawnableGroups` being the difficulty.
class LevelGeneratorData : public platform::Asset {
 public:
  template <class V>
  void Fields(V& v) {
    v("_spawnableGroups", _spawnableGroups);
    v("_tile", _tile);
  }

  /// The highest group difficulty: the number of difficulties − 1.
  int MaxLevel() const { return static_cast<int>(_spawnableGroups.size()) - 1; }
  Tile* GetTile() const { return _tile.Get(); }
  /// The group templates, by difficulty.
  const std::vector<SpawnableGroups>& GroupsByDifficulty() const { return _spawnableGroups; }
  /// A random group template of that difficulty, or null when there is no such difficulty.
  Group* GetGroup(int difficulty) const;
  /// What keeps this data from making a level with `tileLength` group tiles, or "" when nothing does.
  std::string Problem(int tileLength) const;

 private:
  std::vector<SpawnableGroups> _spawnableGroups;
  platform::Ref<Tile> _tile;
};

}  // namespace Vantelo::LevelGeneration
