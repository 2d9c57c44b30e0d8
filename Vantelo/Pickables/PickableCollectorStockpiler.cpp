#include "Vantelo/Pickables/PickableCollectorStockpiler.h"

#include <algorithm>

#include "Vantelo/ArcadeIdleHelper.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/routine/Waits.h"
#include "platform/scene/GameObject.h"

namespace Vantelo::Pickables {

namespace {

/// The first box marker on the template that stands for `colour`, as a lookup of that colour's marker type.
IBoxInput* BoxMarker(const platform::GameObject& prototype, BoxTypes colour) {
  for (const auto& c : prototype.Components())
    if (auto* box = dynamic_cast<IBoxInput*>(c.get()); box && box->BoardColour() == colour) return box;
  return nullptr;
}

}  // namespace

void PickableCollectorStockpiler::OnCreate() {
  spawnedPickables.clear();
  _unmodifiedItems.clear();
  // The input stack is capped by the grid; the output stack holds at most as many while nothing
  // picks up faster than conversion. Room for both now, so that the line allocates nothing.
  _unmodifiedItems.reserve(static_cast<std::size_t>(RowColumnHeight.GetCapacity()));
  spawnedPickables.reserve(static_cast<std::size_t>(RowColumnHeight.GetCapacity()));
  // An item must have landed before the next one comes.
  JumpDuration = std::clamp(JumpDuration, 0.0f, 0.9f * std::min(_modifyingTimePerItem, _stockpileEveryXSec));
  forkliftBehaviour = engine().FindObjectOfType<IIronDelivery>();
  stockUIHelicopter = engine().FindObjectOfType<IStockBoard>();
  if (Vantelo::Unlocker* unlocker = Unlocker.Get()) unlocker->pickableCollectorStockpiler = this;
}

platform::Routine PickableCollectorStockpiler::CollectFromPlayer(InventoryManager* inventoryManager) {
  platform::Ref<InventoryManager> carrier(inventoryManager);
  for (;;) {
    InventoryManager* inventory = carrier.Get();
    if (!inventory) co_return;
    if (!IsUnmodifiedItemCapacityFull()) {
      Pools::PickablePoolerSO* kind = _ruleset ? _ruleset->InputPoolerSO.Get() : nullptr;
      if (_currentStockpilingTimer < _stockpileEveryXSec) {
        _currentStockpilingTimer += platform::Time::DeltaTime();
      } else if (kind && inventory->ContainsPickable(kind)) {
        // The timer stays at the period until the carrier brings the kind, which is then taken at once.
        if (inventory->objectType == InventoryManager::ObjectType::NPC)
          TakeInput(*inventory);
        else
          TakeFromPlayer(*inventory);
      }
    }
    co_await platform::NextFrame{};
  }
}

void PickableCollectorStockpiler::TakeFromPlayer(InventoryManager& carrier) {
  Pools::PickablePoolerSO* kind = _ruleset->InputPoolerSO.Get();
  Pickable* prototypeItem = kind->_behaviour.Get();
  if (!prototypeItem) return;
  const platform::GameObject& prototype = prototypeItem->gameObject();
  // Looked up on every pass: the template is data and may carry any of the markers.
  static constexpr BoxTypes kBoxOrder[] = {BoxTypes::Blue, BoxTypes::Red, BoxTypes::Green, BoxTypes::Orange,
                                           BoxTypes::Pink};
  IBoxInput* boxes[5];
  for (int i = 0; i < 5; ++i) boxes[i] = BoxMarker(prototype, kBoxOrder[i]);
  const bool isIron = prototype.GetComponent<IIronInput>() != nullptr;

  if (isIron && TakeInput(carrier)) {
    if (IIronDelivery* delivery = forkliftBehaviour.Get()) {
      delivery->RemoveLastIron();
      delivery->CountDownStart();
    }
    if (Vantelo::Unlocker* unlocker = Unlocker.Get()) unlocker->SpendIron();
  }
  for (int i = 0; i < 5; ++i) {
    if (!boxes[i]) continue;
    // The board is the gate: without one, no box is taken.
    IStockBoard* board = stockUIHelicopter.Get();
    if (!board || !board->isAvailable(kBoxOrder[i])) continue;
    if (!TakeInput(carrier)) continue;
    boxes[i]->FillPart();
    board->UpdateText(kBoxOrder[i]);
  }
}

bool PickableCollectorStockpiler::TakeInput(InventoryManager& carrier) {
  Pickable* item = nullptr;
  if (!carrier.TakePickable(_ruleset->InputPoolerSO.Get(), item) || !item) return false;
  StackIt(*item);
  return true;
}

void PickableCollectorStockpiler::StackIt(Pickable& item) {
  platform::Transform& pivot = _unmodifiedStockpilePoint ? *_unmodifiedStockpilePoint : transform();
  JumpOrganized(item, pivot, static_cast<int>(_unmodifiedItems.size()));
  _unmodifiedItems.push_back(platform::Ref<Pickable>(&item));
  _currentStockpilingTimer = 0;
}

void PickableCollectorStockpiler::OnUpdate() {
  if (_unmodifiedItems.empty()) return;
  if (_currentModifiedItemTimer < ConversionSeconds()) {
    _currentModifiedItemTimer += platform::Time::DeltaTime();
    return;
  }
  Pickable* input = _unmodifiedItems.back().Get();
  _unmodifiedItems.pop_back();
  _currentModifiedItemTimer = 0;
  // An item destroyed with its scene leaves nothing to convert.
  if (!input) return;
  if (Pickable* output = ApplyModifying(*input)) {
    platform::Transform& pivot = _modifiedStockpilePoint ? *_modifiedStockpilePoint : transform();
    JumpOrganized(*output, pivot, static_cast<int>(spawnedPickables.size()));
    spawnedPickables.push_back(platform::Ref<Pickable>(output));
  }
}

Pickable* PickableCollectorStockpiler::ApplyModifying(Pickable& previousPickable) {
  const platform::Vec3 at = previousPickable.transform().Position();
  ArcadeIdleHelper::DisappearSlowlyToPool(previousPickable);
  Pools::PickablePoolerSO* output = GetPool();
  Pickable* item = output ? output->TakeFromPool() : nullptr;
  if (!item) return nullptr;
  // A pooled item may still hang under its last holder.
  item->transform().SetParent(nullptr, true);
  item->transform().SetPosition(at);
  return item;
}

}  // namespace Vantelo::Pickables
