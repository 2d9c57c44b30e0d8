/*
 * Converts vectors and quaternions in both directions, and a position with a rotation into a
 * Bullet transform.
 */
#pragma once

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "platform/core/Math.h"

// Conversions between our glm types and Bullet's; used only inside platform/physics.
namespace platform::bullet {

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform ToBt(const Vec3& position, const Quat& rotation) { return btTransform(ToBt(rotation), ToBt(position)); }

inline Vec3 FromBt(const btVector3& v) {
  return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
// The glm constructor takes w first, while btQuaternion takes it last. Normalising removes the
// small length error that rounding to float leaves.
inline Quat FromBt(const btQuaternion& q) {
  return glm::normalize(Quat(static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()),
                             static_cast<float>(q.z())));
}

}  // namespace platform::bullet
