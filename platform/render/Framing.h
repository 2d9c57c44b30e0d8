#pragma once

#include <limits>
#include <span>

#include "platform/core/Bounds.h"
#include "platform/core/Math.h"

namespace platform {

/// Where a perspective camera with a given rotation and lens may stand so that a set of points shows
/// inside a part of the screen. Positions are measured along the camera's own axes: `depth` is the
/// position's component along its forward axis, and any position whose right and up components lie
/// in the two ranges (and whose forward component is `depth`) shows every point inside the region.
/// `depth` is as far forward as that allows: at it, the points touch the region's edges on at least
/// one axis, where the range closes to a single value.
struct Framing {
  bool found = false;
  float depth = 0;
  Vec2 rightRange{0};  // least and greatest component along the camera's right axis
  Vec2 upRange{0};     // along its up axis

  /// The position with these right and up components, each clamped into its range.
  Vec3 Position(const Quat& rotation, float right, float up) const;

  /// Solves for the points. `regionMin` and `regionMax` are the region's corners as fractions of the
  /// screen (0 to 1, from the bottom-left); `aspect` is the screen's width over its height. Every
  /// point stays at least `nearest` in front of the camera, and `depth` goes no further forward than
  /// `depthLimit` (standing further back only widens the ranges). None is found for no points or a
  /// region without area.
  static Framing Solve(const Quat& rotation, float verticalFovDegrees, float aspect,
                       std::span<const Vec3> points, Vec2 regionMin, Vec2 regionMax, float nearest,
                       float depthLimit = std::numeric_limits<float>::infinity());
};

/// The eight corners of a box, for framing it.
void BoxCorners(const Bounds& box, Vec3 (&out)[8]);

}  // namespace platform
