#pragma once

#include "platform/core/Math.h"

namespace platform {

/// A half-line in world space: an origin and a unit direction.
struct Ray {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};

  /// The point `distance` world units along the ray.
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace platform
