/*
 * Takes coins one at a time from the pooling service and sets them at even steps from this
 * object's position, stopping at the first one the pool cannot supply.
 */
#include "coin_runner/CoinRow.h"

#include "Base/Scripts/Systems/Pooling/PoolingSystem.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"

void CoinRow::OnStart() {
  PoolingSystem* pool = PoolingSystem::Instance();
  if (!pool) {
    platform::Log::Error("CoinRow \"" + gameObject().Name() + "\": no pooling service is loaded; no coins laid");
    return;
  }
  const platform::Vec3 start = transform().Position();
  const platform::Vec3 step = transform().Forward() * spacing;
  for (int i = 0; i < count; ++i) {
    // With the defaults the five coins lie 0, 1.5, 3, 4.5 and 6 units ahead.
    platform::GameObject* coin = pool->InstantiateAPS(poolId, start + step * static_cast<float>(i));
    if (!coin) {
      // The failed coin counts as left out: with count 5, a failure at i = 3 reports 2.
      platform::Log::Warning("CoinRow \"" + gameObject().Name() + "\": the pool has no free \"" + poolId + "\"; " +
                             std::to_string(count - i) + " coins left out");
      return;
    }
    coin->transform().SetParent(&transform(), true);
  }
}
