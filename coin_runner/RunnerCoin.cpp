#include "coin_runner/RunnerCoin.h"

#include "Base/Scripts/Systems/Foundations/EventManager.h"
#include "Base/Scripts/Systems/GameFlow/PlayerPrefKeys.h"
#include "Base/Scripts/Systems/Pooling/PoolingSystem.h"
#include "platform/engine/Engine.h"
#include "platform/persistence/KeyValueStore.h"
#include "platform/scene/GameObject.h"

void RunnerCoin::TriggerEnter(Vantelo::ArcadeIdleMover*) {
  if (!gameObject().ActiveInHierarchy()) return;
  platform::KeyValueStore& prefs = engine().Prefs();
  prefs.SetInt(PlayerPrefKeys::Coin, prefs.GetInt(PlayerPrefKeys::Coin, 0) + 1);
  EventManager::OnGemCollected().Invoke(transform().Position(), [] {});
  if (PoolingSystem* pool = PoolingSystem::Instance())
    pool->DestroyAPS(&gameObject());
  else
    gameObject().SetActive(false);
}
