#pragma once

#include "Vantelo/Pickables/PickableCollectorBase.h"
#include "Vantelo/Pickables/PickableCollectorMultipleConditionRuleset.h"
#include "platform/core/OrderedMap.h"
#include "platform/core/Range.h"
#include "platform/events/ListenerList.h"

namespace Vantelo::Pickables {

/// An assembling zone: takes the inputs its ruleset names from the carrier standing in it, one per
/// intake period, and once every count is met produces one output onto its stack and starts the
/// counts again. Counts carry over between visits and carriers.
class PickableCollectorMultipleCondition : public PickableCollectorBase {
 public:
  /// After each accepted item: its kind and how many of it are still needed. Raised from the intake
  /// routine; subscribers run inside the call.
  platform::EventList<Pools::PickablePoolerSO*, int> Collected;
  /// After an output is produced and the counts are reset.
  platform::EventList<> Produced;

  platform::Ref<PickableCollectorMultipleConditionRuleset> Ruleset;

  template <class V>
  void Fields(V& v) {
    PickableCollectorBase::Fields(v);
    v("Ruleset", Ruleset);
    v("_modifiedStockpilePoint", _modifiedStockpilePoint);
    v("_stockpileEveryXSec", _stockpileEveryXSec, platform::Range{0, 3600});
    v("_jumpHeight", _jumpHeight, platform::Range{0, 10000});
  }

  void OnCreate() override;

  platform::Routine CollectFromPlayer(InventoryManager* inventoryManager) override;
  Pools::PickablePoolerSO* GetPool() override { return Ruleset ? Ruleset->OutputPooler.Get() : nullptr; }

  /// How many of `kind` the next output still needs; 0 for a kind the ruleset does not name.
  int NeededCount(Pools::PickablePoolerSO* kind) const;

 private:
  bool GetNeededPickable(InventoryManager& inventoryBase, Pools::PickablePoolerSO*& poolerSo) const;
  void Swallow(Pickable& item);
  void ProduceOutput();
  void ResetNeededResources();

  platform::Ref<platform::Transform> _modifiedStockpilePoint;
  /// Seconds between two items taken from a carrier.
  float _stockpileEveryXSec = 0.5f;
  /// Jump power of the throw into the zone: its arc's height, world units.
  float _jumpHeight = 2;
  /// Remaining count per input kind, in ruleset order.
  platform::OrderedMap<Pools::PickablePoolerSO*, int> _neededResources;
  float _currentStockpilingTimer = 0;
};

}  // namespace Vantelo::Pickables
