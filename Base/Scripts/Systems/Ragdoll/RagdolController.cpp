/*
 * Chooses when the character goes limp: RagdollBase does the switching, while this class calls it
 * at creation, on request and on the game manager's OnStageFail.
 */
#include "Base/Scripts/Systems/Ragdoll/RagdolController.h"

#include "Base/Scripts/Systems/Foundations/Managers.h"
#include "Base/Scripts/Systems/GameFlow/GameManager.h"
#include "platform/scene/Transform.h"

void RagdolController::OnCreate() { DisableRagdoll(); }

void RagdolController::OnEnable() {
  if (!Managers::Instance()) return;
  if (GameManager* game = GameManager::Instance()) game->OnStageFail.AddListener(this, &RagdolController::OnFailed);
}

void RagdolController::OnDisable() {
  if (!Managers::Instance()) return;
  if (GameManager* game = GameManager::Instance()) game->OnStageFail.RemoveListener(this, &RagdolController::OnFailed);
}

void RagdolController::RagdollWithForce(const platform::Vec3& direction, float force) {
  // Activation comes first because bones are kinematic until then, and a kinematic body does not
  // respond to impulses.
  ActivateRagdoll();
  AddForceToRagdollObject(direction, force);
}

void RagdolController::OnFailed() {
  if (!isPlayer) return;
  // Read before physics takes over, so the push follows the way the character was facing.
  const platform::Vec3 forward = transform().Forward();
  ActivateRagdoll();
  AddForceToRagdollObject(forward, FAIL_FORCE);
}
