#pragma once

#include "Base/Scripts/Systems/Collectables/CollectableBase.h"

/// A coin on the track, a pooled clone with a trigger collider: collected like any collectable (with the
/// UI effect it counts under "Coin" and flies to the counter), it then goes back to the pool.
class RunnerCoin : public CollectableBase {
 public:
  void Collect(Collector* collector) override;
};
