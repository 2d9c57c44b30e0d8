/*
 * Starts and stops a zone's carrier routine on trigger contacts and keeps its stack of finished
 * items. Derived zones supply the routine and push onto the stack. Items leave it from the end,
 * one at a time, or all together into their pools.
 */
#include "Vantelo/Pickables/PickableCollectorBase.h"

#include "Vantelo/ArcadeIdleHelper.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

namespace Vantelo::Pickables {

void PickableCollectorBase::OnTriggerEnter(platform::Collider& other) {
  auto* inventory = other.gameObject().GetComponent<InventoryManager>();
  if (!inventory) return;
  // One carrier at a time: a newer contact takes over the routine.
  engine().Routines().Stop(_cor);
  _cor = engine().StartRoutine(*this, CollectFromPlayer(inventory));
}

void PickableCollectorBase::OnTriggerExit(platform::Collider& other) {
  // A collider without an inventory never started the routine, so its leaving must not stop it.
  if (!other.gameObject().GetComponent<InventoryManager>()) return;
  engine().Routines().Stop(_cor);
}

void PickableCollectorBase::JumpOrganized(Pickable& pickableItem, platform::Transform& pivotPoint, int index,
                                          platform::Action onComplete) {
  JumpOrganizedData data;
  data.Item = &pickableItem.transform();
  data.PivotPoint = &pivotPoint;
  data.RowColumnHeight = RowColumnHeight;
  data.Index = index;
  data.Duration = JumpDuration;
  ArcadeIdleHelper::JumpOrganized(data, std::move(onComplete));
}

Pickable* PickableCollectorBase::GetPickable() {
  // Entries whose item was destroyed read as null and are discarded: with a live item below a dead
  // one, the second pass returns the live one.
  while (!spawnedPickables.empty()) {
    Pickable* p = spawnedPickables.back().Get();
    spawnedPickables.pop_back();
    if (p) return p;
  }
  return nullptr;
}

void PickableCollectorBase::ReturnStackedToPools() {
  for (const auto& ref : spawnedPickables)
    if (Pickable* item = ref.Get()) {
      // One that is still landing stops where it is and shrinks from there.
      ArcadeIdleHelper::Clear(item->transform());
      ArcadeIdleHelper::DisappearSlowlyToPool(*item);
    }
  // Emptied at once, so GetPickable cannot hand out an item already on its way to the pool.
  spawnedPickables.clear();
}

}  // namespace Vantelo::Pickables
