/*
 * Places copies of a group or of the exit portal at the tile's centre point, shifted by
 * _heightOffsetForGroup. The centre point is used untested, so the template must have one.
 */
#include "Vantelo/LevelGeneration/Tile.h"

#include "Vantelo/LevelGeneration/Group.h"
#include "Vantelo/LevelGeneration/LevelGenerator.h"
#include "Vantelo/LevelGeneration/Portal.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"

namespace Vantelo::LevelGeneration {

using platform::Random;
using platform::Vec3;

platform::GameObject* Tile::SpawnGroup(const Group& group) {
  // The range's y is applied along z: (2, 3) allows up to 2 either way in x and 3 in z.
  const float x = Random::Range(-_spawnRange.x, _spawnRange.x);
  const float z = Random::Range(-_spawnRange.y, _spawnRange.y);
  const Vec3 position = _centerPoint->Position() + Vec3(x, _heightOffsetForGroup, z);
  platform::GameObject* copy = engine().Instantiate(group.gameObject(), position, platform::math::Euler({0, 180, 0}));
  // As a child the group is destroyed with its tile; the portal below gets no parent, so the
  // generator records it separately.
  copy->transform().SetParent(&transform(), true);
  return copy;
}

Portal* Tile::SpawnPortal(const Portal& portal, LevelGenerator& blg) {
  const Vec3 position = _centerPoint->Position() + platform::math::kUp * _heightOffsetForGroup;
  auto* copy = engine().Instantiate(portal.gameObject(), position, platform::Quat(1, 0, 0, 0))->GetComponent<Portal>();
  copy->Initialize(&blg, true);
  return copy;
}

}  // namespace Vantelo::LevelGeneration
