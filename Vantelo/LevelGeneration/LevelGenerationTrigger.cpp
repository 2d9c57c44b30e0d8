/*
 * Asks the generator for a level when an object with an ArcadeIdleMover enters the trigger,
 * passing the starting point's current position and its own object as the entrance to switch off.
 */
#include "Vantelo/LevelGeneration/LevelGenerationTrigger.h"

#include "Vantelo/ArcadeIdleMover.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

namespace Vantelo::LevelGeneration {

void LevelGenerationTrigger::OnTriggerEnter(platform::Collider& other) {
  if (!other.gameObject().GetComponent<ArcadeIdleMover>()) return;
  LevelGenerator* generator = _levelGenerator.Get();
  platform::Transform* start = _levelStartingPoint.Get();
  if (!generator || !start) return;
  generator->Generate(_level, _difficulty, _tileLength, start->Position(), _backPortalSpawnPoint, &gameObject());
}

}  // namespace Vantelo::LevelGeneration
