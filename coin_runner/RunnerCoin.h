#pragma once

#include "Base/Scripts/Systems/Foundations/TriggerListeners.h"
#include "Vantelo/ArcadeIdleMover.h"
#include "platform/scene/Component.h"

/// A coin on the track, a pooled clone with a trigger collider. The worker touching it counts a coin
/// under "Coin", sends a coin flying to the counter and puts the coin back in the pool.
class RunnerCoin : public platform::Component, public ITriggerEnter<Vantelo::ArcadeIdleMover> {
 public:
  void TriggerEnter(Vantelo::ArcadeIdleMover* other) override;
};
