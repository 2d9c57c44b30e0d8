/*
 * Passes winsStage to the game manager when a mover enters the zone.
 */
#include "coin_runner/StageZone.h"

#include "Base/Scripts/Systems/GameFlow/GameManager.h"

void StageZone::TriggerEnter(Vantelo::ArcadeIdleMover*) {
  if (GameManager* game = GameManager::Instance()) game->CompleteStage(winsStage);
}
