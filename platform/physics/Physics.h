#pragma once

#include <limits>
#include <optional>

#include "platform/physics/PhysicsWorld.h"

namespace platform {

/// Queries on the running engine's physics world, for game code. Every call is a no-op (no hit)
/// when no engine or no physics world exists.
class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  /// Nearest non-trigger collider (unless `triggers` says so) on a layer of `mask` along the ray.
  static std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                           LayerMask mask = kAllLayers, TriggerQuery triggers = TriggerQuery::Ignore);
  /// Nearest collider on the segment from `start` to `end`, as Raycast filters them.
  static std::optional<RaycastHit> Linecast(const Vec3& start, const Vec3& end, LayerMask mask = kAllLayers,
                                            TriggerQuery triggers = TriggerQuery::Ignore);

  /// World units per second squared.
  static Vec3 Gravity();
  static void SetGravity(const Vec3& gravity);

  /// The running engine's world, or null.
  static PhysicsWorld* World();
};

}  // namespace platform
