#include "Vantelo/Pickables/PickableSellerBase.h"

#include "Vantelo/ArcadeIdleHelper.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

namespace Vantelo::Pickables {

void PickableSellerBase::OnCreate() {
  _waitForSeconds = platform::WaitForSeconds(_sellRate > 0 ? 1.0f / _sellRate : 0.0f);
}

void PickableSellerBase::OnTriggerEnter(platform::Collider& other) {
  auto* inventory = other.gameObject().GetComponent<InventoryManager>();
  if (!inventory) return;
  // The latest carrier takes over: an earlier one's routine would otherwise run on untracked.
  engine().Routines().Stop(_cor);
  _cor = engine().StartRoutine(*this, CollectFromPlayer(inventory));
}

void PickableSellerBase::OnTriggerExit(platform::Collider& other) {
  if (!other.gameObject().GetComponent<InventoryManager>()) return;
  engine().Routines().Stop(_cor);
}

platform::Routine PickableSellerBase::CollectFromPlayer(InventoryManager* inventoryManager) {
  // A rate of zero would mean an endless wait after the first item; it sells nothing instead.
  if (!(_sellRate > 0)) co_return;
  platform::Ref<InventoryManager> carrier(inventoryManager);
  for (;;) {
    Pickable* item = nullptr;
    if (!carrier || !carrier->TakeRandomPickable(item) || !item) co_return;
    PlaySequence(*item);
    co_await _waitForSeconds;
  }
}

void PickableSellerBase::PlaySequence(Pickable& pickable) {
  // A stacking tween still running on the item would fight the throw.
  ArcadeIdleHelper::Clear(pickable.transform());
  platform::Ref<PickableSellerBase> self(this);
  platform::Ref<Pickable> item(&pickable);
  ArcadeIdleHelper::Jump(pickable.transform(), transform(), _jumpHeight, 1, _jumpDuration, [self, item] {
    if (!item) return;
    if (self)
      self->OnJump(*item);
    else
      item->ReleasePool();  // the seller went away mid-throw: at least the item is not stranded
  });
}

}  // namespace Vantelo::Pickables
