#pragma once

#include "platform/core/Range.h"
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
    v("SideMoveSpeed", SideMoveSpeed, platform::Range{0, 1000});
    v("ForwardMoveSpeed", ForwardMoveSpeed, platform::Range{0, 1000});
  }

  /// Keeps the speeds the file gives as the base that run-time raises start from.
  void OnLoad() override {
    _baseSideMoveSpeed = SideMoveSpeed;
    _baseForwardMoveSpeed = ForwardMoveSpeed;
  }
  /// Both speeds become their base plus `raise`: a raise restored from a save is applied once, however
  /// often a scene that restores it is loaded in the run. An asset made in code has its base from OnLoad.
  void SetRaiseAboveBase(float raise) {
    SideMoveSpeed = _baseSideMoveSpeed + raise;
    ForwardMoveSpeed = _baseForwardMoveSpeed + raise;
  }

 private:
  float _baseSideMoveSpeed = 0;
  float _baseForwardMoveSpeed = 0;
};

}  // namespace Vantelo::DataAssets
