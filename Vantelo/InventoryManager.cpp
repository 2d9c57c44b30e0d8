/*
 * Routes a carrier's items to the visible or the hidden inventory by the IsVisible flag of their
 * data, and treats missing data as visible. Questions about a kind read the flag through the pool
 * in InventoryFor, while AddPickable reads it from the item. The two must agree, or a stored item
 * is looked for in the wrong inventory.
 */
#include "Vantelo/InventoryManager.h"

#include "platform/core/Random.h"
#include "platform/data/AssetDatabase.h"
#include "platform/engine/Engine.h"

namespace Vantelo {

void InventoryManager::OnCreate() {
  // Every kind loaded with the scene may come to this carrier.
  const std::size_t kinds = engine().Assets().CountAssets<Pools::PickablePoolerSO>();
  // Each inventory gets room for the full number of kinds, because visibility is not read here.
  _inventoryVisible.Prepare(kinds);
  _inventoryInvisible.Prepare(kinds);
}

using Pickables::Pickable;

bool InventoryManager::IsInteractable() const { return _arcadeIdleMover && _arcadeIdleMover->IsStopped(); }

InventoryBase& InventoryManager::InventoryFor(Pools::PickablePoolerSO* kind) {
  const Pickables::PickableData* data = kind ? kind->PeekData() : nullptr;
  if (data && !data->IsVisible) return _inventoryInvisible;
  return _inventoryVisible;
}

bool InventoryManager::CanTakePickable(Pools::PickablePoolerSO* kind) {
  const bool stopped = IsInteractable();
  InventoryBase& inventory = InventoryFor(kind);
  // The kind is entered even when the answer is no.
  const bool fits = inventory.CanTakePickable(kind);
  return stopped && fits;
}

void InventoryManager::AddPickable(Pickable& pickable) {
  const Pickables::PickableData* data = pickable.GetPickableData();
  if (data && !data->IsVisible)
    _inventoryInvisible.AddPickable(pickable);
  else
    _inventoryVisible.AddPickable(pickable);
}

bool InventoryManager::TakePickable(Pools::PickablePoolerSO* kind, Pickable*& pickable) {
  return InventoryFor(kind).TakePickable(kind, pickable);
}

bool InventoryManager::ContainsPickable(Pools::PickablePoolerSO* kind) { return InventoryFor(kind).ContainsPickable(kind); }

bool InventoryManager::TakeRandomPickable(Pickable*& pickable) {
  if (_inventoryVisible.IsEmpty()) {
    if (!_inventoryInvisible.IsEmpty()) return _inventoryInvisible.TakeRandomPickable(pickable);
    pickable = nullptr;
    return false;
  }
  if (_inventoryInvisible.IsEmpty()) return _inventoryVisible.TakeRandomPickable(pickable);
  // Both inventories hold items here. The draw chooses between inventories, not items, so the
  // threshold is the same for 9 visible and 1 hidden as for 5 and 5.
  if (platform::Random::Value() > 0.5f) return _inventoryInvisible.TakeRandomPickable(pickable);
  return _inventoryVisible.TakeRandomPickable(pickable);
}

}  // namespace Vantelo
