/*
 * Remembers the scale an item was created with and restores it, with its tweens stopped, before
 * the item goes back to its pool.
 */
#include "Vantelo/Pickables/Pickable.h"

#include "Vantelo/Pools/PickablePoolerSO.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"

namespace Vantelo::Pickables {

void Pickable::OnCreate() { _defaultLocalScale = transform().LocalScale(); }

void Pickable::SetPool(Pools::PickablePoolerSO* pool) { pool_ = pool; }

void Pickable::ResetState() {
  transform().SetLocalScale(_defaultLocalScale);
  platform::Tween::KillByTarget(transform());
}

void Pickable::ReleasePool() {
  ResetState();
  // Without a pool the item is only reset and handed to nobody.
  if (Pools::PickablePoolerSO* pool = pool_.Get()) pool->PutBackToPool(this);
}

}  // namespace Vantelo::Pickables
