#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Range.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Component.h"

class btRigidBody;
class btCompoundShape;
class btTransform;

namespace platform {

class Collider;
class PhysicsWorld;

/// A body the physics world moves. Its solid colliders are those on its object and on descendants
/// without a rigidbody of their own; its origin is its object's origin. After every fixed step a
/// dynamic body's placement is written to its transform; a transform written by code teleports it.
/// A kinematic body moves only where code puts it (transform, tween or MovePosition) and pushes
/// dynamic bodies out of its way.
class Rigidbody final : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  /// World units per second. Writing it on a kinematic body does nothing.
  Vec3 Velocity() const;
  void SetVelocity(const Vec3& velocity);
  /// Radians per second about each world axis.
  Vec3 AngularVelocity() const;
  void SetAngularVelocity(const Vec3& radiansPerSecond);

  /// Kilograms; ignored while kinematic.
  float Mass() const { return mass_; }
  void SetMass(float mass);
  /// Linear and angular drag per second: 0 keeps speed, larger values slow the body faster.
  float Drag() const { return drag_; }
  void SetDrag(float drag);
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  bool IsKinematic() const { return isKinematic_; }
  void SetKinematic(bool kinematic);
  CollisionDetectionMode DetectionMode() const { return detectionMode_; }
  void SetDetectionMode(CollisionDetectionMode mode);
  const RigidbodyConstraints& Constraints() const { return constraints_; }
  void SetConstraints(const RigidbodyConstraints& constraints);
  /// Shorthand for freezing (or freeing) rotation about all three axes.
  void SetFreezeRotation(bool freeze);

  /// Forces and accelerations act over the next fixed step; impulses and velocity changes at once.
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddImpulse(const Vec3& impulse) { AddForce(impulse, ForceMode::Impulse); }
  /// Torque about the world axes, in the same modes.
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

  /// Moves the body to a world position (and rotation) during the next fixed step; the transform
  /// follows after the step. Meant for kinematic bodies; a dynamic body is teleported.
  void MovePosition(const Vec3& position);
  void MoveRotation(const Quat& rotation);

  /// The body's world placement as the physics world holds it.
  Vec3 Position() const;
  Quat Rotation() const;

  /// Enabled on an active object in an engine that has a physics world.
  bool InWorld() const { return world_ != nullptr; }
  /// Still for two seconds, so the world computes nothing for it. Any velocity, force or move given
  /// to it, or a solid collider appearing, moving or going where it is, wakes it; its trigger
  /// contacts report as for a body awake.
  bool IsSleeping() const;

  template <class V>
  void Fields(V& v) {
    v("mass", mass_, Range{0.001, 1000000});
    v("drag", drag_, Range{0, 1000});
    v("angularDrag", angularDrag_, Range{0, 1000});
    v("useGravity", useGravity_);
    v("isKinematic", isKinematic_);
    v("collisionDetectionMode", detectionMode_);
    v("constraints", constraints_);
  }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class ContactTracker;

  // The object's placement and the Bullet body's differ by the shape offset.
  btTransform ShapeOffset() const;
  btTransform ObjectPose() const;
  void SetObjectPose(const btTransform& pose, bool teleport);
  /// World placement of one solid collider.
  btTransform PartPlace(int part) const;

  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  CollisionDetectionMode detectionMode_ = CollisionDetectionMode::Discrete;
  RigidbodyConstraints constraints_;

  // Kept while outside the world, handed to the body when it enters.
  Vec3 velocity_{0};
  Vec3 angularVelocity_{0};

  // Physics-world state, owned by PhysicsWorld while the body is in it.
  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btRigidBody> body_;
  std::vector<Collider*> parts_;     // solid colliders, in compound child order
  std::vector<Collider*> triggers_;  // trigger colliders that ride along
  // A body with one solid collider uses that collider's shape itself, centred where the collider
  // is (cheaper contacts, no allocation per new contact); otherwise the compound, at the origin.
  Vec3 shapeOffsetPosition_{0};
  Quat shapeOffsetRotation_{1, 0, 0, 0};
  std::optional<Vec3> movePosition_;
  std::optional<Quat> moveRotation_;
  Vec3 stepStartVelocity_{0};
  Vec3 stepStartPosition_{0};
  uint32_t syncedVersion_ = 0;
  // Axes (bit 1 << axis) along which a dynamic body neither moves nor, with its turning frozen,
  // changes its extent; 0 for kinematic bodies and bodies that turn.
  uint8_t fixedExtents_ = 0;
};

}  // namespace platform
