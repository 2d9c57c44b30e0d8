#pragma once

#include <array>

#include "platform/core/Math.h"

namespace platform {

class Collider;
class Rigidbody;
class GameObject;

/// One point where two colliders touch, in world space.
struct ContactPoint {
  Vec3 point{0};
  /// Unit normal pointing from the other collider towards the receiving one.
  Vec3 normal{0};
  /// Distance between the surfaces at the point; negative while they interpenetrate.
  float separation = 0;
};

/// What a collision enter report tells the receiving object. Transient: valid only during the call;
/// keep a Ref<Collider> to remember the other side.
struct Collision {
  static constexpr int kMaxContacts = 4;

  /// The other object's collider.
  Collider* collider = nullptr;
  /// The rigidbody the other collider moves with, or null for a static collider.
  Rigidbody* rigidbody = nullptr;
  /// Velocity of the receiving body minus that of the other, just before the step (units per second).
  Vec3 relativeVelocity{0};
  /// Total impulse the solver applied at the contacts in this step, pushing the receiver (newton-seconds).
  Vec3 impulse{0};
  int contactCount = 0;
  std::array<ContactPoint, kMaxContacts> contacts{};

  GameObject& gameObject() const;
};

}  // namespace platform
