#pragma once

#include "platform/core/Math.h"
#include "platform/core/Range.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace Vantelo::LevelGeneration {

class Group;
class LevelGenerator;
class Portal;

/// The root of the floor tile template. Tiles are laid end to end, each from the end point of the one
/// before; a tile in the middle of a level carries one group.
class Tile : public platform::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("_spawnRange", _spawnRange, platform::Range{0, 10000});
    v("_centerPoint", _centerPoint);
    v("_endPoint", _endPoint);
    v("_heightOffsetForGroup", _heightOffsetForGroup, platform::Range{-10000, 10000});
  }

  platform::Transform* GetEndPoint() const { return _endPoint.Get(); }
  platform::Transform* CenterPoint() const { return _centerPoint.Get(); }
  const platform::Vec2& SpawnRange() const { return _spawnRange; }
  float HeightOffsetForGroup() const { return _heightOffsetForGroup; }

  /// A copy of `group` at a random point of the group area, raised by the height offset, turned 180°
  /// about the vertical and made a child of this tile. Draws x, then z.
  platform::GameObject* SpawnGroup(const Group& group);
  /// A copy of `portal` above the centre, at the scene root, made the exit portal of `blg`.
  Portal* SpawnPortal(const Portal& portal, LevelGenerator& blg);

 private:
  /// Half-extents of the group area: ±x along world x, ±y along world z.
  platform::Vec2 _spawnRange{0};
  platform::Ref<platform::Transform> _centerPoint;
  platform::Ref<platform::Transform> _endPoint;
  /// How far above the centre point the group stands, world units.
  float _heightOffsetForGroup = 0;
};

}  // namespace Vantelo::LevelGeneration
