#pragma once

#include "Vantelo/Pickables/PickableCollectorBase.h"
#include "platform/core/Range.h"

namespace Vantelo::Pickables {

/// Produces items of one kind on a timer into its grid, while the grid has room and its lifetime cap
/// allows. Items leave it only through a PickableSourceCollector.
class PickableSourceSpawner : public PickableCollectorBase, public IUpgradable {
 public:
  /// Lifetime cap: items are produced while fewer than this many have been. Raised from outside.
  int totalProduceAmount = 0;

  template <class V>
  void Fields(V& v) {
    PickableCollectorBase::Fields(v);
    v("_poolerSO", _poolerSO);
    v("_stackingPoint", _stackingPoint);
    v("_oreExtractionSec", _oreExtractionSec, platform::Range{0, 3600});
    v("totalProduceAmount", totalProduceAmount, platform::Range{0, 1000000000});
    v("_workSpeedMultiplier", _workSpeedMultiplier, platform::Range{0, 1000});
  }

  void OnCreate() override;
  void OnUpdate() override;

  platform::Routine CollectFromPlayer(InventoryManager* inventoryManager) override;
  Pools::PickablePoolerSO* GetPool() override { return _poolerSO.Get(); }
  void Upgrade() override { ++_workSpeedMultiplier; }

  float ProducedCount() const { return moneyAmountToProduce; }
  float CurrentTimer() const { return _currentTimer; }

 private:
  void SpawnOne();

  platform::Ref<Pools::PickablePoolerSO> _poolerSO;
  platform::Ref<platform::Transform> _stackingPoint;
  /// Seconds between two items at no work-speed step; each step divides it by one more.
  float _oreExtractionSec = 1;
  float moneyAmountToProduce = 0;
  float _currentTimer = 0;
  int _workSpeedMultiplier = 0;
};

/// A trigger zone that hands the finished items of a collector zone to the carrier standing in it,
/// one per pick interval, only while the carrier stands still and has room.
class PickableSourceCollector : public platform::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("_pickableCollectorBase", _pickableCollectorBase);
    v("_pickTime", _pickTime, platform::Range{0, 3600});
  }

  void OnCreate() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;

  /// The zone whose finished items this one hands out, or null.
  PickableCollectorBase* Source() const { return _pickableCollectorBase.Get(); }

 private:
  platform::Routine Co_Collect(InventoryManager* inventory);

  platform::Ref<PickableCollectorBase> _pickableCollectorBase;
  /// Seconds between two items handed to the carrier.
  float _pickTime = 0.2f;
  /// Built once at creation; later changes of _pickTime do not reach it.
  platform::WaitForSeconds _waitForSeconds{0};
  platform::RoutineHandle _coroutine;
};

}  // namespace Vantelo::Pickables
