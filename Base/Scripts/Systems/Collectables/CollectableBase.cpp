/*
 * Handles one pick-up: spawns the optional effect, then, if the UI effect is on, adds a coin and
 * raises the gem event at this position.
 */
#include "Base/Scripts/Systems/Collectables/CollectableBase.h"

#include "Base/Scripts/Systems/Foundations/EventManager.h"
#include "Base/Scripts/Systems/GameFlow/PlayerPrefKeys.h"
#include "platform/engine/Engine.h"
#include "platform/persistence/KeyValueStore.h"
#include "platform/render/ParticleSystem.h"

void CollectableBase::Collect(Collector*) {
  if (CollectEffectPrefab) {
    platform::GameObject* effect =
        engine().Instantiate(*CollectEffectPrefab, transform().Position(), transform().Rotation());
    if (auto* particles = effect->GetComponent<platform::ParticleSystem>())
      particles->SetStopAction(platform::ParticleStopAction::Destroy);
  }
  if (uiCollectEffect) {
    platform::KeyValueStore& prefs = engine().Prefs();
    // A missing key reads as 0, so the first pick-up stores 1. Storing comes before the event, so
    // listeners read the new total.
    prefs.SetInt(PlayerPrefKeys::Coin, prefs.GetInt(PlayerPrefKeys::Coin, 0) + 1);
    EventManager::OnGemCollected().Invoke(transform().Position(), [] {});
  }
}
