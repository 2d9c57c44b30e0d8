#pragma once

#include <vector>

#include "Vantelo/DataAssets/SaveableRuntimeIntVariable.h"
#include "Vantelo/Pools/PickablePoolerSO.h"
#include "platform/core/OrderedMap.h"
#include "platform/core/Range.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class Transform;
}

namespace Vantelo {

/// One spendable resource: the pool of its flying visuals, which is also its key, and its saved amount.
struct ResourceSpenderData {
  platform::Ref<Pools::PickableResourcePoolerSO> SpendingResourcePool;
  platform::Ref<DataAssets::SaveableRuntimeIntVariable> ResourceVariable;

  template <class V>
  void Fields(V& v) {
    v("SpendingResourcePool", SpendingResourcePool);
    v("ResourceVariable", ResourceVariable);
  }
};

/// The worker's wallet: debits its spendable resources and throws a visual from the worker to where
/// the resource goes, one per `_visualFeedbackSpawnRate` spent.
class ResourceSpender : public platform::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("_resourceSpenderDatas", _resourceSpenderDatas);
    v("_visualFeedbackSpawnRate", _visualFeedbackSpawnRate, platform::Range{0, 1000000000});
    v("_jumpHeight", _jumpHeight, platform::Range{0, 10000});
    v("_jumpDuration", _jumpDuration, platform::Range{0, 3600});
  }

  void OnCreate() override;

  /// The amount held of `p`; 0 (and an error in the log) for a resource this spender does not hold.
  int GetRuntimeIntValue(Pools::PickableResourcePoolerSO* p) const;
  /// Debits `amount` (listeners hear the new value) and, once the amount spent since the last visual
  /// reaches the rate, throws one toward `moneyTargetPoint`; the excess is not carried over.
  void Spend(Pools::PickableResourcePoolerSO* pickableResource, int amount, const platform::Transform& moneyTargetPoint);

  /// Amount spent since the last visual was thrown.
  int SpawnCount() const { return _spawnCount; }

 private:
  DataAssets::SaveableRuntimeIntVariable* VariableFor(Pools::PickableResourcePoolerSO* p) const;
  void ThrowVisual(Pools::PickableResourcePoolerSO& pool, const platform::Transform& target);

  std::vector<ResourceSpenderData> _resourceSpenderDatas;
  /// Amount spent per flying visual.
  int _visualFeedbackSpawnRate = 10;
  /// Arc height of a flying visual, world units.
  float _jumpHeight = 2;
  /// Seconds a visual flies.
  float _jumpDuration = 0.5f;
  platform::OrderedMap<const Pools::PickableResourcePoolerSO*, platform::Ref<DataAssets::SaveableRuntimeIntVariable>>
      _spendableResources;
  int _spawnCount = 0;
};

}  // namespace Vantelo
