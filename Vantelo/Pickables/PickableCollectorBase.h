#pragma once

#include <vector>

#include "Vantelo/InventoryManager.h"
#include "Vantelo/Pickables/Pickable.h"
#include "Vantelo/Pools/PickablePoolerSO.h"
#include "Vantelo/RowColumnHeight.h"
#include "platform/core/Range.h"
#include "platform/core/SmallFunction.h"
#include "platform/routine/Routine.h"
#include "platform/routine/Waits.h"
#include "platform/scene/Component.h"

namespace Vantelo::Pickables {

/// A trigger zone that owns a grid stack of finished items and serves the carrier standing in it with
/// a routine, from contact start to contact end.
class PickableCollectorBase : public platform::Component {
 public:
  /// Grid layout of the zone's stacks.
  Vantelo::RowColumnHeight RowColumnHeight;
  /// Seconds an item takes to land in the grid.
  float JumpDuration = 0.3f;

  template <class V>
  void Fields(V& v) {
    v("RowColumnHeight", RowColumnHeight);
    v("JumpDuration", JumpDuration, platform::Range{0, 3600});
  }

  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;

  /// The routine that serves one carrier while it stands in the zone.
  virtual platform::Routine CollectFromPlayer(InventoryManager* inventoryManager) = 0;
  /// The kind the zone hands out.
  virtual Pools::PickablePoolerSO* GetPool() = 0;

  /// Jumps an item into cell `index` of the zone's grid measured from `pivotPoint`.
  void JumpOrganized(Pickable& pickableItem, platform::Transform& pivotPoint, int index,
                     platform::Action onComplete = nullptr);
  /// Pops the most recently stacked item; null when there is none. The caller owns it.
  Pickable* GetPickable();
  /// Every finished item on the grid shrinks away into its pool, and the grid is empty.
  void ReturnStackedToPools();

  std::size_t SpawnedCount() const { return spawnedPickables.size(); }
  /// The finished items on the zone's grid, oldest first (the last is handed out next).
  const std::vector<platform::Ref<Pickable>>& Stacked() const { return spawnedPickables; }

 protected:
  /// Finished items waiting to be picked up; each concrete zone starts it empty.
  std::vector<platform::Ref<Pickable>> spawnedPickables;

 private:
  platform::RoutineHandle _cor;
};

}  // namespace Vantelo::Pickables
