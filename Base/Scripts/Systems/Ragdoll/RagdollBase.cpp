/*
 * Switches a character between animation and physics by driving two groups in opposite directions:
 * the bones under ragdollRoot, and the main body and collider looked up through the parents.
 * ActivateRagdoll stops the animator, frees the bones and turns the main pair off. Components are
 * looked up once, on first use, so ragdollRoot must be set before either switch is called.
 */
#include "Base/Scripts/Systems/Ragdoll/RagdollBase.h"

#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/GameObject.h"

using platform::Collider;
using platform::Ref;
using platform::Rigidbody;

namespace {
/// Every T on `root`'s object and below it, inactive ones included.
template <class T>
std::vector<Ref<T>> Under(platform::Transform* root) {
  std::vector<Ref<T>> out;
  if (!root) return out;
  std::vector<T*> found;
  root->gameObject().GetComponentsInChildren(found, true);
  for (T* t : found) out.emplace_back(t);
  return out;
}
}  // namespace

const std::vector<Ref<Collider>>& RagdollBase::RagdollColliders() {
  // A flag, not a test for emptiness, so a search that found nothing is not repeated; colliders
  // added under the root later are not picked up.
  if (!collidersFound) {
    ragdollColliders = Under<Collider>(ragdollRoot.Get());
    collidersFound = true;
  }
  return ragdollColliders;
}

const std::vector<Ref<Rigidbody>>& RagdollBase::RagdollRigidbodies() {
  if (!rigidbodiesFound) {
    ragdollRigidbodies = Under<Rigidbody>(ragdollRoot.Get());
    rigidbodiesFound = true;
  }
  return ragdollRigidbodies;
}

platform::Animator* RagdollBase::Animator() {
  if (!animatorFound) {
    if (ragdollRoot) animator = ragdollRoot->gameObject().GetComponentInChildren<platform::Animator>(true);
    animatorFound = true;
  }
  return animator.Get();
}

Rigidbody* RagdollBase::MainRigidbody() {
  if (!mainBodyFound) {
    mainRigidbody = gameObject().GetComponentInParent<Rigidbody>(true);
    mainBodyFound = true;
  }
  return mainRigidbody.Get();
}

Collider* RagdollBase::MainCollider() {
  if (!mainColliderFound) {
    mainCollider = gameObject().GetComponentInParent<Collider>(true);
    mainColliderFound = true;
  }
  return mainCollider.Get();
}

void RagdollBase::ActivateRagdoll() {
  if (platform::Animator* a = Animator()) a->SetEnabled(false);
  SetRigidbodies(false, true);
  SetColliders(true, true);
  isRagdollActive = true;
}

void RagdollBase::DisableRagdoll() {
  if (platform::Animator* a = Animator()) a->SetEnabled(true);
  // With setMain false, the main body and collider get no opposite setting here, nor is the one
  // from ActivateRagdoll undone.
  SetRigidbodies(true, false);
  SetColliders(false, false);
  isRagdollActive = false;
}

void RagdollBase::AddForceToRagdollObject(const platform::Vec3& direction, float force) {
  // Each bone gets the full impulse, so ten bones at force 8 with a unit direction take 80 in
  // total. The direction is not normalised; its length scales the push.
  for (const Ref<Rigidbody>& body : RagdollRigidbodies())
    if (body) body->AddForce(direction * force, platform::ForceMode::Impulse);
}

void RagdollBase::SetRigidbodies(bool state, bool setMain) {
  for (const Ref<Rigidbody>& body : RagdollRigidbodies())
    if (body) body->SetKinematic(state);
  Rigidbody* main = MainRigidbody();
  if (!main || !setMain) return;
  main->SetDetectionMode(state ? platform::CollisionDetectionMode::Continuous
                               : platform::CollisionDetectionMode::ContinuousSpeculative);
  // The main body gets the opposite of the bones: activation passes false, making them dynamic and
  // this one kinematic.
  main->SetKinematic(!state);
}

void RagdollBase::SetColliders(bool state, bool setMain) {
  for (const Ref<Collider>& collider : RagdollColliders())
    if (collider) collider->SetEnabled(state);
  Collider* main = MainCollider();
  // Runs after the loop, so a main collider that is also in the bone list ends up with this value.
  if (main && setMain) main->SetEnabled(!state);
}
