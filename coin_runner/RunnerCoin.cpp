/*
 * Runs the base class's collection first, then returns the coin to the pool, or just deactivates
 * it when there is no pool.
 */
#include "coin_runner/RunnerCoin.h"

#include "Base/Scripts/Systems/Pooling/PoolingSystem.h"
#include "platform/scene/GameObject.h"

void RunnerCoin::Collect(Collector* collector) {
  if (!gameObject().ActiveInHierarchy()) return;  // already collected in this physics step
  CollectableBase::Collect(collector);
  if (PoolingSystem* pool = PoolingSystem::Instance())
    pool->DestroyAPS(&gameObject());
  else
    gameObject().SetActive(false);
}
