/*
 * Picks group templates by difficulty and checks the data before a level is built. Problem covers
 * what the generator and the tiles dereference without a test, so a new requirement there needs a
 * check here.
 */
#include "Vantelo/LevelGeneration/LevelGeneratorData.h"

#include "Vantelo/LevelGeneration/Tile.h"
#include "platform/core/Random.h"

namespace Vantelo::LevelGeneration {

Group* LevelGeneratorData::GetGroup(int difficulty) const {
  if (difficulty < 0 || difficulty >= static_cast<int>(_spawnableGroups.size())) return nullptr;
  const auto& groups = _spawnableGroups[difficulty].Groups;
  if (groups.empty()) return nullptr;
  // The upper bound is exclusive: three groups give index 0, 1 or 2.
  return groups[platform::Random::Range(0, static_cast<int>(groups.size()))].Get();
}

std::string LevelGeneratorData::Problem(int tileLength) const {
  const Tile* tile = _tile.Get();
  if (!tile) return "no tile template";
  if (!tile->GetEndPoint() || !tile->CenterPoint()) return "its tile template has no centre or end point";
  // Without group tiles no group is looked up, so a valid tile template is enough.
  if (tileLength <= 0) return "";
  if (_spawnableGroups.empty()) return "no group templates";
  for (std::size_t d = 0; d < _spawnableGroups.size(); ++d) {
    const auto& groups = _spawnableGroups[d].Groups;
    if (groups.empty()) return "no group template of difficulty " + std::to_string(d);
    for (const auto& group : groups)
      if (!group) return "an empty group template of difficulty " + std::to_string(d);
  }
  return "";
}

}  // namespace Vantelo::LevelGeneration
