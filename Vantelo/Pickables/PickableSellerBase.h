#pragma once

#include "Vantelo/DataAssets/SaveableRuntimeIntVariable.h"
#include "Vantelo/InventoryManager.h"
#include "Vantelo/Pickables/Pickable.h"
#include "platform/core/Range.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"
#include "platform/routine/Waits.h"
#include "platform/scene/Component.h"

namespace Vantelo::Pickables {

/// A trigger zone that turns carried items into money. While a carrier is inside it takes one item at
/// a time, `_sellRate` items per second and the first at once, and throws each in an arc onto the
/// counter (this object's position); the variant decides what a landing pays and shows.
class PickableSellerBase : public platform::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("IncomeResource", IncomeResource);
    v("_jumpDuration", _jumpDuration, platform::Range{0, 3600});
    v("_jumpHeight", _jumpHeight, platform::Range{0, 10000});
    v("_sellRate", _sellRate, platform::Range{0, 1000});
  }

  void OnCreate() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;

  /// Runs when a thrown item lands; the item is the callee's to return to its pool.
  virtual void OnJump(Pickable& pickable) = 0;

  /// The money variable the floating-text variant credits (may be empty).
  const DataAssets::SaveableRuntimeIntVariable* Income() const { return IncomeResource.Get(); }

 protected:
  /// Sells until the carrier holds nothing; stopped when the carrier leaves.
  platform::Routine CollectFromPlayer(InventoryManager* inventoryManager);
  /// Throws the item onto the counter; OnJump when it lands, whether or not the carrier is still inside.
  void PlaySequence(Pickable& pickable);

  /// The money variable the floating-text variant credits.
  platform::Ref<DataAssets::SaveableRuntimeIntVariable> IncomeResource;

 private:
  /// Seconds, 0 to 10.
  float _jumpDuration = 0.5f;
  /// Arc height of the throw, 0 to 10.
  float _jumpHeight = 2;
  /// Items per second, 0 to 20; 0 or less sells nothing.
  float _sellRate = 4;
  platform::RoutineHandle _cor;
  /// 1 / `_sellRate` seconds, built once at creation.
  platform::WaitForSeconds _waitForSeconds{0};
};

}  // namespace Vantelo::Pickables
