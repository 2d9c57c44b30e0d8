/*
 * Ends the level when an object with an ArcadeIdleMover enters the trigger, moving it to the
 * origin first if this portal teleports.
 */
#include "Vantelo/LevelGeneration/Portal.h"

#include "Vantelo/ArcadeIdleMover.h"
#include "Vantelo/LevelGeneration/LevelGenerator.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

namespace Vantelo::LevelGeneration {

void Portal::Initialize(LevelGenerator* blg, bool shouldTeleport) {
  _levelGenerator = blg;
  _shouldTeleport = shouldTeleport;
}

void Portal::OnTriggerEnter(platform::Collider& other) {
  auto* worker = other.gameObject().GetComponent<ArcadeIdleMover>();
  if (!worker) return;
  if (_shouldTeleport) worker->transform().SetPosition(platform::Vec3(0));
  // A generated portal is in the generator's list itself, so this call destroys it too.
  if (LevelGenerator* generator = _levelGenerator.Get()) generator->DestroyLevel();
}

}  // namespace Vantelo::LevelGeneration
