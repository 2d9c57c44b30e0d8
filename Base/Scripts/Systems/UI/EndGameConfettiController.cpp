/*
 * Listens for a won stage while enabled and plays the object's particle system; without a Managers
 * instance nothing is registered or removed.
 */
#include "Base/Scripts/Systems/UI/EndGameConfettiController.h"

#include "Base/Scripts/Systems/Foundations/Managers.h"
#include "Base/Scripts/Systems/GameFlow/GameManager.h"
#include "platform/render/ParticleSystem.h"

void EndGameConfettiController::OnEnable() {
  if (!Managers::Instance()) return;
  if (GameManager* game = GameManager::Instance())
    game->OnStageSuccess.AddListener(this, &EndGameConfettiController::PlayConfetti);
}

void EndGameConfettiController::OnDisable() {
  if (!Managers::Instance()) return;
  if (GameManager* game = GameManager::Instance())
    game->OnStageSuccess.RemoveListener(this, &EndGameConfettiController::PlayConfetti);
}

void EndGameConfettiController::PlayConfetti() {
  // Looked up at each win, so a particle system added later is found and a missing one is simply
  // skipped.
  if (auto* particles = GetComponent<platform::ParticleSystem>()) particles->Play();
}
