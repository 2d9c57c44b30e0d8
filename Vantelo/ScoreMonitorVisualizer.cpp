/*
 * Sends a sale's amount to the screen's money icon and credits it when the flight ends. Both the
 * flight's callback and the direct fallback finish in OnSequenceEnded, so each path credits in the
 * same way.
 */
#include "Vantelo/ScoreMonitorVisualizer.h"

#include "Vantelo/IncomeCredit.h"

namespace Vantelo {

void ScoreMonitorVisualizer::PlayVisualization(const platform::Vec3& pickedItemWorldPos, int resourceAmount) {
  // Looked up again only when the kept camera is gone, for example with its scene.
  if (!_camMain) _camMain = platform::Camera::Main();
  RuntimeResourceUIVariable* slot = _scoreUIParentObject.Get();
  Pools::ScoreMovablePoolerSO* pool = _scoreMovablePool.Get();
  // No icon to fly to, or nothing to fly: credit now rather than lose the amount.
  ScoreMovable* movable = slot && slot->RuntimeValue() && pool ? pool->TakeFromPool() : nullptr;
  if (!movable) {
    OnSequenceEnded(resourceAmount);
    return;
  }
  // The flight can outlast this component, so the callback checks a Ref instead of using a raw
  // this.
  platform::Ref<ScoreMonitorVisualizer> self(this);
  movable->PlayMoveSequenceFromWorldToUI(
      slot, _camMain.Get(), pickedItemWorldPos, _visualizationDuration, pool,
      [self](int amount) {
        if (self) self->OnSequenceEnded(amount);
      },
      resourceAmount);
}

void ScoreMonitorVisualizer::OnSequenceEnded(int resourceAmount) {
  if (auto* resource = _resource.Get()) {
    CreditIncome(*resource, resourceAmount);
    _credited += resourceAmount;
  }
}

}  // namespace Vantelo
