#pragma once

#include "platform/data/Asset.h"

namespace Vantelo::DataAssets {

/// The worker's speeds, shared by every mover that uses the asset and raised at run time by upgrades.
class MovementDataSO : public platform::Asset {
 public:
  /// World units per second along x at full joystick deflection.
  float SideMoveSpeed = 0;
  /// World units per second along z at full joystick deflection.
  float ForwardMoveSpeed = 0;

  template <class V>
  void Fields(V& v) {
    v("SideMoveSpeed", SideMoveSpeed);
    v("ForwardMoveSpeed", ForwardMoveSpeed);
  }
};

}  // namespace Vantelo::DataAssets
