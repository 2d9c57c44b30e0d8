#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"
#include "platform/scene/Component.h"

/// Turns an animated character into loose physics bodies and back. The bones are the rigid bodies and
/// colliders under `ragdollRoot` (the root included); the main body and collider are the ones on this
/// object or its nearest ancestor that has one. Each set is looked up the first time it is needed.
///
/// Active: the bones fall freely with their colliders on, the main body is kinematic with its collider
/// off, the animator is off. Disabled: the bones are kinematic with their colliders off and the animator
/// drives the pose; the main body and collider are left as they are.
class RagdollBase : public platform::Component {
 public:
  /// Root of the bone hierarchy; keep the main body and collider out of it.
  platform::Ref<platform::Transform> ragdollRoot;

  template <class V>
  void Fields(V& v) {
    v("ragdollRoot", ragdollRoot);
  }

  bool IsRagdollActive() const { return isRagdollActive; }
  const std::vector<platform::Ref<platform::Collider>>& RagdollColliders();
  const std::vector<platform::Ref<platform::Rigidbody>>& RagdollRigidbodies();
  platform::Animator* Animator();
  platform::Rigidbody* MainRigidbody();
  platform::Collider* MainCollider();

  void DisableRagdoll();
  /// An impulse of `direction` x `force` on every bone.
  void AddForceToRagdollObject(const platform::Vec3& direction, float force);

 protected:
  void ActivateRagdoll();

 private:
  void SetRigidbodies(bool state, bool setMain);
  void SetColliders(bool state, bool setMain);

  std::vector<platform::Ref<platform::Collider>> ragdollColliders;
  std::vector<platform::Ref<platform::Rigidbody>> ragdollRigidbodies;
  platform::Ref<platform::Animator> animator;
  platform::Ref<platform::Rigidbody> mainRigidbody;
  platform::Ref<platform::Collider> mainCollider;
  bool collidersFound = false, rigidbodiesFound = false, animatorFound = false, mainBodyFound = false,
       mainColliderFound = false;
  bool isRagdollActive = false;
};
