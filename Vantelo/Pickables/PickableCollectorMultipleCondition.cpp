/*
 * Counts down a map of remaining inputs and, once no entry is above zero, makes one output item.
 * The intake routine gets a kind from GetNeededPickable, throws the item in with Swallow, lowers
 * its count and raises Collected. When a count reaches zero, ProduceOutput checks the others,
 * stacks the output, resets the map and raises Produced. OnCreate has to fill the map first, since
 * an empty one accepts nothing.
 */
#include "Vantelo/Pickables/PickableCollectorMultipleCondition.h"

#include "Vantelo/ArcadeIdleHelper.h"
#include "platform/core/Log.h"
#include "platform/engine/Time.h"
#include "platform/routine/Waits.h"
#include "platform/scene/GameObject.h"

namespace Vantelo::Pickables {

using Pools::PickablePoolerSO;

void PickableCollectorMultipleCondition::OnCreate() {
  spawnedPickables.clear();
  _neededResources.Clear();
  if (!Ruleset) return;
  for (const TypeCountPair& pair : Ruleset->TypeCountPairs) {
    PickablePoolerSO* kind = pair.PickablePooler.Get();
    if (!kind) continue;
    if (_neededResources.Contains(kind))
      platform::Log::Error("PickableCollectorMultipleCondition on \"" + gameObject().Name() + "\": kind \"" +
                           kind->Name() + "\" is listed twice in its ruleset; the last count holds");
    _neededResources.Set(kind, pair.Count);
  }
}

int PickableCollectorMultipleCondition::NeededCount(PickablePoolerSO* kind) const {
  const int* left = _neededResources.Find(kind);
  return left ? *left : 0;
}

bool PickableCollectorMultipleCondition::GetNeededPickable(InventoryManager& inventoryBase,
                                                           PickablePoolerSO*& poolerSo) const {
  // The first kind in ruleset order that is both still needed and carried wins. With 0 left of the
  // first kind and 2 of the second, the second is taken even if the carrier holds both.
  for (const auto& [kind, left] : _neededResources) {
    if (left < 1) continue;
    if (inventoryBase.ContainsPickable(kind)) {
      poolerSo = kind;
      return true;
    }
  }
  poolerSo = nullptr;
  return false;
}

platform::Routine PickableCollectorMultipleCondition::CollectFromPlayer(InventoryManager* inventoryManager) {
  platform::Ref<InventoryManager> carrier(inventoryManager);
  for (;;) {
    InventoryManager* inventory = carrier.Get();
    if (!inventory) co_return;
    // The timer is a member, so it carries over between visits. From zero, with a period of 0.5
    // and frames of 0.2 seconds, it reads 0.2, 0.4, 0.6, and the fourth pass takes an item.
    if (_currentStockpilingTimer < _stockpileEveryXSec) {
      _currentStockpilingTimer += platform::Time::DeltaTime();
    } else {
      // Without a needed kind the timer stays at the period, so the next one brought is taken at once.
      PickablePoolerSO* kind = nullptr;
      Pickable* item = nullptr;
      if (GetNeededPickable(*inventory, kind) && inventory->TakePickable(kind, item)) {
        Swallow(*item);
        // GetNeededPickable only offers kinds that are in the map with at least 1 left, so Find
        // succeeds and the count cannot drop below 0 here.
        int& slot = *_neededResources.Find(kind);
        const int left = --slot;
        Collected.Invoke(kind, left);
        if (left <= 0) ProduceOutput();
        _currentStockpilingTimer = 0;
      }
    }
    co_await platform::NextFrame{};
  }
}

void PickableCollectorMultipleCondition::Swallow(Pickable& item) {
  ArcadeIdleHelper::JumpToDisappearIntoPool(item, transform(), _jumpHeight, 1, JumpDuration);
}

void PickableCollectorMultipleCondition::ProduceOutput() {
  for (const auto& [kind, left] : _neededResources)
    if (left > 0) return;
  PickablePoolerSO* output = GetPool();
  if (Pickable* item = output ? output->TakeFromPool() : nullptr) {
    platform::Transform& t = item->transform();
    t.SetParent(nullptr, true);
    t.SetPosition(transform().Position());
    platform::Transform& pivot = _modifiedStockpilePoint ? *_modifiedStockpilePoint : transform();
    // The size before the push is the index of the next free cell, so the first output lands in
    // cell 0.
    JumpOrganized(*item, pivot, static_cast<int>(spawnedPickables.size()));
    spawnedPickables.push_back(platform::Ref<Pickable>(item));
  }
  // Resetting before the event lets a Produced listener that calls NeededCount see the counts for
  // the next output.
  ResetNeededResources();
  Produced.Invoke();
}

void PickableCollectorMultipleCondition::ResetNeededResources() {
  if (!Ruleset) return;
  // Writes in the same order as OnCreate, so a kind listed with 2 and then 5 goes back to 5.
  for (const TypeCountPair& pair : Ruleset->TypeCountPairs)
    if (int* left = _neededResources.Find(pair.PickablePooler.Get())) *left = pair.Count;
}

}  // namespace Vantelo::Pickables
