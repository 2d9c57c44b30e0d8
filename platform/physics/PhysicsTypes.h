#pragma once

#include <cstdint>

#include "platform/data/EnumInfo.h"

namespace platform {

/// One bit per object layer (0 to 31): bit n set means layer n takes part.
using LayerMask = uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
constexpr LayerMask LayerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

/// Whether a query sees trigger colliders.
enum class TriggerQuery : uint8_t { Ignore, Collide };

/// How a dynamic body is kept from tunnelling through thin colliders at speed. All continuous
/// modes sweep the body's bounding sphere between steps; Discrete tests only at step ends.
enum class CollisionDetectionMode : uint8_t { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

/// How AddForce reads its vector: Force (newtons, scaled by the step), Acceleration (ignores mass),
/// Impulse (newton-seconds, at once) or VelocityChange (ignores mass, at once).
enum class ForceMode : uint8_t { Force, Acceleration, Impulse, VelocityChange };

/// The axis a capsule's height runs along, in its object's space.
enum class CapsuleDirection : uint8_t { X, Y, Z };

/// Axes a body may not move along or turn about.
struct RigidbodyConstraints {
  bool freezePositionX = false;
  bool freezePositionY = false;
  bool freezePositionZ = false;
  bool freezeRotationX = false;
  bool freezeRotationY = false;
  bool freezeRotationZ = false;

  template <class V>
  void Fields(V& v) {
    v("freezePositionX", freezePositionX);
    v("freezePositionY", freezePositionY);
    v("freezePositionZ", freezePositionZ);
    v("freezeRotationX", freezeRotationX);
    v("freezeRotationY", freezeRotationY);
    v("freezeRotationZ", freezeRotationZ);
  }
  friend bool operator==(const RigidbodyConstraints&, const RigidbodyConstraints&) = default;
};

}  // namespace platform

PLATFORM_ENUM(platform::CollisionDetectionMode, "Discrete", "Continuous", "ContinuousDynamic", "ContinuousSpeculative");
PLATFORM_ENUM(platform::ForceMode, "Force", "Acceleration", "Impulse", "VelocityChange");
PLATFORM_ENUM(platform::CapsuleDirection, "X", "Y", "Z");
