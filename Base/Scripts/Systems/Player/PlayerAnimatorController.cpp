/*
 * Measures how fast the parent body moves and sends that to the animator as a fraction of the
 * walker's speed. The three getters search only while their reference is empty.
 */
#include "Base/Scripts/Systems/Player/PlayerAnimatorController.h"

#include "platform/scene/GameObject.h"

platform::Rigidbody* PlayerAnimatorController::Rb() {
  if (!rb) rb = gameObject().GetComponentInParent<platform::Rigidbody>(true);
  return rb.Get();
}

platform::CharacterWalker* PlayerAnimatorController::Walker() {
  if (!walker) walker = gameObject().GetComponentInParent<platform::CharacterWalker>(true);
  return walker.Get();
}

platform::Animator* PlayerAnimatorController::GetAnimator() {
  if (!animator) animator = gameObject().GetComponentInChildren<platform::Animator>(true);
  return animator.Get();
}

void PlayerAnimatorController::OnUpdate() {
  platform::Rigidbody* body = Rb();
  platform::CharacterWalker* w = Walker();
  platform::Animator* a = GetAnimator();
  // A speed of zero or less is refused because it is the divisor below; walkSpeed then keeps its
  // last value.
  if (!body || !w || !a || w->movementSpeed <= 0) return;
  const platform::Vec3 v = body->Velocity();
  // Vertical motion is dropped: velocity (3, -5, 4) with movementSpeed 10 gives 5 / 10 = 0.5.
  walkSpeed = glm::length(platform::Vec3(v.x, 0, v.z)) / w->movementSpeed;
  a->SetFloat("WalkSpeed", walkSpeed);
}

void PlayerAnimatorController::PlayDeathAnimation() {
  if (platform::Animator* a = GetAnimator()) a->SetTrigger("Die");
}
