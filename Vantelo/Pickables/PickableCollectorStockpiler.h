#pragma once

#include <vector>

#include "Vantelo/Pickables/PickableCollectorBase.h"
#include "Vantelo/Pickables/PickableCollectorStockpilerRuleset.h"
#include "Vantelo/Pickables/StockpilerCollaborators.h"
#include "Vantelo/Unlocker.h"
#include "platform/core/InterfaceRef.h"
#include "platform/core/Range.h"

namespace Vantelo::Pickables {

/// A converting zone with two grid stacks on the ground. A carrier standing in it hands over input
/// items, one per intake period, onto the input stack; every frame the top input item turns into an
/// output item after the conversion time, which piles on the output stack for a source collector.
///
/// A player's items are taken only when the input kind's template carries a marker: iron
/// (IIronInput) also tells the scene's iron delivery and the linked unlocker; a box (IBoxInput) is
/// taken only while the stock board still needs its colour, and fills. A non-player carrier hands
/// over the input kind with none of these effects.
class PickableCollectorStockpiler : public PickableCollectorBase, public IUpgradable {
 public:
  /// Linked unlocker that counts the irons this factory receives; may be empty.
  platform::Ref<Vantelo::Unlocker> Unlocker;

  template <class V>
  void Fields(V& v) {
    PickableCollectorBase::Fields(v);
    v("_ruleset", _ruleset);
    v("_modifiedStockpilePoint", _modifiedStockpilePoint);
    v("_unmodifiedStockpilePoint", _unmodifiedStockpilePoint);
    v("_modifyingTimePerItem", _modifyingTimePerItem, platform::Range{0, 3600});
    v("_stockpileEveryXSec", _stockpileEveryXSec, platform::Range{0, 3600});
    v("Unlocker", Unlocker);
  }

  void OnCreate() override;
  void OnUpdate() override;

  platform::Routine CollectFromPlayer(InventoryManager* inventoryManager) override;
  Pools::PickablePoolerSO* GetPool() override { return _ruleset ? _ruleset->OutputPoolerSO.Get() : nullptr; }
  /// Conversion gets faster; the intake period stays.
  void Upgrade() override { ++_workSpeedMultiplier; }

  /// Input items waiting for conversion.
  std::size_t UnmodifiedCount() const { return _unmodifiedItems.size(); }
  const std::vector<platform::Ref<Pickable>>& UnmodifiedItems() const { return _unmodifiedItems; }
  /// The kind a carrier hands over here, or null without a ruleset.
  Pools::PickablePoolerSO* InputPool() const { return _ruleset ? _ruleset->InputPoolerSO.Get() : nullptr; }
  /// Seconds one conversion takes now.
  float ConversionSeconds() const { return _modifyingTimePerItem / static_cast<float>(_workSpeedMultiplier + 1); }

 private:
  bool IsUnmodifiedItemCapacityFull() const {
    return static_cast<int>(_unmodifiedItems.size()) >= RowColumnHeight.GetCapacity();
  }
  /// Takes one item of the input kind from a player, as the input template's markers say.
  void TakeFromPlayer(InventoryManager& carrier);
  bool TakeInput(InventoryManager& carrier);
  void StackIt(Pickable& item);
  Pickable* ApplyModifying(Pickable& previousPickable);

  platform::Ref<PickableCollectorStockpilerRuleset> _ruleset;
  platform::Ref<platform::Transform> _modifiedStockpilePoint;
  platform::Ref<platform::Transform> _unmodifiedStockpilePoint;
  /// Base seconds to convert one item (0 to 10).
  float _modifyingTimePerItem = 1;
  /// Least seconds between two items taken from a carrier.
  float _stockpileEveryXSec = 0.2f;

  /// The scene's iron delivery and stock board, found when the factory is created.
  platform::InterfaceRef<IIronDelivery> forkliftBehaviour;
  platform::InterfaceRef<IStockBoard> stockUIHelicopter;

  std::vector<platform::Ref<Pickable>> _unmodifiedItems;
  float _currentModifiedItemTimer = 0;
  float _currentStockpilingTimer = 0;
  int _workSpeedMultiplier = 0;
};

}  // namespace Vantelo::Pickables
