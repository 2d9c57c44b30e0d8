/*
 * Produces items into a stack on a timer and hands them to a carrier standing in a trigger zone.
 * On each update the spawner gathers time and, once the interval has passed and the cap allows,
 * takes an item from the pool and sends it to the next slot. The collector runs one routine
 * between a carrier's entry and exit, and reaches its source only through PickableCollectorBase.
 */
#include "Vantelo/Pickables/PickableSourceSpawner.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider.h"
#include "platform/routine/Waits.h"
#include "platform/scene/GameObject.h"

namespace Vantelo::Pickables {

void PickableSourceSpawner::OnCreate() {
  spawnedPickables.clear();
  // The grid never holds more than its capacity, and each item waits under the spawner: room for
  // all of them now, so that production allocates nothing.
  spawnedPickables.reserve(static_cast<std::size_t>(RowColumnHeight.GetCapacity()));
  transform().ReserveChildren(RowColumnHeight.GetCapacity());
}

void PickableSourceSpawner::OnUpdate() {
  // A full grid also halts the timer; the time gathered so far is kept and counting goes on once
  // an item has left.
  if (static_cast<int>(spawnedPickables.size()) >= RowColumnHeight.GetCapacity()) return;
  _currentTimer += platform::Time::DeltaTime();
  // Each upgrade shortens the interval: with 1 second of extraction, multiplier 0 gives 1 second,
  // 1 gives 0.5 and 3 gives 0.25.
  if (_currentTimer < _oreExtractionSec / static_cast<float>(_workSpeedMultiplier + 1)) return;
  // The timer is not reset while the cap holds production back: the next item comes as soon as it is raised.
  if (!(moneyAmountToProduce < static_cast<float>(totalProduceAmount))) return;
  moneyAmountToProduce += 1.0f;
  SpawnOne();
  _currentTimer = 0;
}

void PickableSourceSpawner::SpawnOne() {
  if (!_poolerSO || !_stackingPoint) return;
  Pickable* item = _poolerSO->TakeFromPool();
  if (!item) return;
  platform::Transform& t = item->transform();
  t.SetParent(&transform(), true);
  t.SetPosition(transform().Position());
  t.SetRotation(platform::Quat(1, 0, 0, 0));
  // The current count is the new item's slot index, so the jump must be started before the item is
  // added to the list.
  JumpOrganized(*item, *_stackingPoint, static_cast<int>(spawnedPickables.size()));
  spawnedPickables.push_back(platform::Ref<Pickable>(item));
}

platform::Routine PickableSourceSpawner::CollectFromPlayer(InventoryManager*) { co_await platform::NextFrame{}; }

void PickableSourceCollector::OnCreate() { _waitForSeconds = platform::WaitForSeconds(_pickTime); }

void PickableSourceCollector::OnTriggerEnter(platform::Collider& other) {
  auto* inventory = other.gameObject().GetComponent<InventoryManager>();
  if (!inventory) return;
  // Stopping the previous routine first keeps a second entry from leaving two routines that both
  // hand out items.
  engine().Routines().Stop(_coroutine);
  _coroutine = engine().StartRoutine(*this, Co_Collect(inventory));
}

void PickableSourceCollector::OnTriggerExit(platform::Collider& other) {
  if (!other.gameObject().GetComponent<InventoryManager>()) return;
  engine().Routines().Stop(_coroutine);
}

platform::Routine PickableSourceCollector::Co_Collect(InventoryManager* inventory) {
  // The routine sleeps between picks, and the carrier may be destroyed meanwhile; the Ref lets
  // each pass notice that and end.
  platform::Ref<InventoryManager> carrier(inventory);
  for (;;) {
    PickableCollectorBase* source = _pickableCollectorBase.Get();
    if (!source || !carrier) co_return;
    if (carrier->CanTakePickable(source->GetPool())) {
      if (Pickable* item = source->GetPickable()) carrier->AddPickable(*item);
      // The pick interval follows every attempt, even when no item was ready; a carrier that
      // cannot take one is checked again next frame.
      co_await _waitForSeconds;
    } else {
      co_await platform::NextFrame{};
    }
  }
}

}  // namespace Vantelo::Pickables
