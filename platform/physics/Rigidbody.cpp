/*
 * Keeps a component's settings and carries them, with forces and moves, to a Bullet body while one
 * exists. Settings are stored in fields first and then applied through PhysicsWorld; velocities go
 * to both the fields and the body. Forces act on the body alone, so without one they are dropped.
 * A move waits in a field for the world's step. Placements convert between the object's origin and
 * the body's centre by the shape offset.
 */
#include "platform/physics/Rigidbody.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "platform/engine/Engine.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

using bullet::FromBt;
using bullet::ToBt;

Rigidbody::Rigidbody() = default;

// The world lists bodies by raw pointer, so one that is still entered has to leave before its
// memory goes.
Rigidbody::~Rigidbody() {
  if (world_) world_->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
  engine().Physics().AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (world_) world_->RemoveBody(*this);
}

Vec3 Rigidbody::Velocity() const { return body_ ? FromBt(body_->getLinearVelocity()) : velocity_; }

void Rigidbody::SetVelocity(const Vec3& velocity) {
  if (isKinematic_) return;
  velocity_ = velocity;
  if (!body_) return;
  // Writing the velocity it has (a mover writing zero on every step) leaves a sleeping body asleep.
  const btVector3 v = ToBt(velocity);
  if (v == body_->getLinearVelocity()) return;
  body_->setLinearVelocity(v);
  world_->Wake(*this);
}

Vec3 Rigidbody::AngularVelocity() const { return body_ ? FromBt(body_->getAngularVelocity()) : angularVelocity_; }

void Rigidbody::SetAngularVelocity(const Vec3& radiansPerSecond) {
  if (isKinematic_) return;
  angularVelocity_ = radiansPerSecond;
  if (!body_) return;
  const btVector3 w = ToBt(radiansPerSecond);
  if (w == body_->getAngularVelocity()) return;
  body_->setAngularVelocity(w);
  world_->Wake(*this);
}

// The field is written first because ConfigureBody receives only the body and reads its settings
// from there. The setters below follow the same order.
void Rigidbody::SetMass(float mass) {
  mass_ = mass;
  if (world_) world_->ConfigureBody(*this);
}

void Rigidbody::SetDrag(float drag) {
  drag_ = drag;
  if (world_) world_->ConfigureBody(*this);
}

void Rigidbody::SetAngularDrag(float drag) {
  angularDrag_ = drag;
  if (world_) world_->ConfigureBody(*this);
}

void Rigidbody::SetUseGravity(bool use) {
  useGravity_ = use;
  if (world_) world_->ConfigureBody(*this);
}

void Rigidbody::SetKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  if (world_) world_->ConfigureBody(*this);
}

void Rigidbody::SetDetectionMode(CollisionDetectionMode mode) {
  detectionMode_ = mode;
  if (world_) world_->ConfigureBody(*this);
}

void Rigidbody::SetConstraints(const RigidbodyConstraints& constraints) {
  constraints_ = constraints;
  if (world_) world_->ConfigureBody(*this);
}

// Works on a copy of the present constraints, so whatever else they hold survives, and all three
// axes reach the body in one ConfigureBody call.
void Rigidbody::SetFreezeRotation(bool freeze) {
  RigidbodyConstraints c = constraints_;
  c.freezeRotationX = c.freezeRotationY = c.freezeRotationZ = freeze;
  SetConstraints(c);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  // A zero force returns before Wake, so code that adds nothing on every step lets the body stay
  // asleep.
  if (!body_ || isKinematic_ || force == Vec3(0)) return;
  world_->Wake(*this);
  const float mass = static_cast<float>(body_->getMass());
  switch (mode) {
    case ForceMode::Force: body_->applyCentralForce(ToBt(force)); break;
    // Bullet divides by the mass, so multiplying first cancels it: an acceleration of 3 on a mass
    // of 2 becomes a force of 6 and accelerates by 3 again. VelocityChange does the same with an
    // impulse.
    case ForceMode::Acceleration: body_->applyCentralForce(ToBt(force * mass)); break;
    case ForceMode::Impulse: body_->applyCentralImpulse(ToBt(force)); break;
    case ForceMode::VelocityChange: body_->applyCentralImpulse(ToBt(force * mass)); break;
  }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (!body_ || isKinematic_ || torque == Vec3(0)) return;
  world_->Wake(*this);
  switch (mode) {
    case ForceMode::Force: body_->applyTorque(ToBt(torque)); break;
    case ForceMode::Impulse: body_->applyTorqueImpulse(ToBt(torque)); break;
    // Mass-independent modes act on the angular velocity directly, as the constraints allow.
    case ForceMode::Acceleration:
      // Takes effect at once as one step's worth of speed: 10 rad/s² with a step of 0.02 s adds
      // 0.2 rad/s.
      body_->setAngularVelocity(body_->getAngularVelocity() +
                                ToBt(torque * engine().FixedDeltaTime()) * body_->getAngularFactor());
      break;
    case ForceMode::VelocityChange:
      body_->setAngularVelocity(body_->getAngularVelocity() + ToBt(torque) * body_->getAngularFactor());
      break;
  }
}

void Rigidbody::MovePosition(const Vec3& position) {
  if (!body_) {
    transform().SetPosition(position);
    return;
  }
  // Only the latest target is kept, so a second call before the step replaces the first.
  movePosition_ = position;
}

void Rigidbody::MoveRotation(const Quat& rotation) {
  if (!body_) {
    transform().SetRotation(rotation);
    return;
  }
  moveRotation_ = rotation;
}

bool Rigidbody::IsSleeping() const { return body_ && !body_->isActive(); }

Vec3 Rigidbody::Position() const { return body_ ? FromBt(ObjectPose().getOrigin()) : transform().Position(); }

Quat Rigidbody::Rotation() const { return body_ ? FromBt(ObjectPose().getRotation()) : transform().Rotation(); }

btTransform Rigidbody::ShapeOffset() const { return ToBt(shapeOffsetPosition_, shapeOffsetRotation_); }

// The body's placement is object * offset, so the inverse on the right recovers the object:
// unrotated, a body at y = 3 with an offset of y = 1 gives an object at y = 2.
btTransform Rigidbody::ObjectPose() const { return body_->getWorldTransform() * ShapeOffset().inverse(); }

void Rigidbody::SetObjectPose(const btTransform& pose, bool teleport) {
  const btTransform placed = pose * ShapeOffset();
  body_->setWorldTransform(placed);
  // A kinematic body keeps its last placement as the start of the sweep Bullet derives its velocity from.
  if (teleport) body_->setInterpolationWorldTransform(placed);
}

// In a compound, `part` is the child index, which matches the order of parts_. With a single
// collider the body is already centred on it, so `part` is not used.
btTransform Rigidbody::PartPlace(int part) const {
  const btTransform& world = body_->getWorldTransform();
  return body_->getCollisionShape() == compound_.get() ? world * compound_->getChildTransform(part) : world;
}

}  // namespace platform
