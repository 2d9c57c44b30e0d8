#pragma once

#include <limits>
#include <span>

#include "platform/core/Bounds.h"
#include "platform/core/Math.h"

namespace platform {

/// A perspective view to frame points in: the camera's rotation and the slopes of the edges of the part
/// of the screen they must show in. Made from the lens, the screen's aspect (width over height) and the
/// region's corners as fractions of the screen (0 to 1, from the bottom-left).
struct FramingView {
  Quat rotation{1, 0, 0, 0};
  Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // right, up, forward
  float low[2] = {0, 0}, high[2] = {0, 0};           // the region's edges along right and up, at unit depth

  FramingView() = default;
  FramingView(const Quat& rotation, float verticalFovDegrees, float aspect, Vec2 regionMin, Vec2 regionMax);
  bool HasArea() const { return high[0] > low[0] && high[1] > low[1]; }
  friend bool operator==(const FramingView& a, const FramingView& b) {
    return a.rotation == b.rotation && a.low[0] == b.low[0] && a.low[1] == b.low[1] && a.high[0] == b.high[0] &&
           a.high[1] == b.high[1];
  }
};

/// What a set of points asks of a camera in a view; the demands of several sets merge, so a set that
/// does not change (a yard) is measured once and a moving one (its worker) added every frame.
struct FramingDemand {
  float from[2] = {-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
  float to[2] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  float deepest = std::numeric_limits<float>::max();  // the least forward component of a point
  bool any = false;

  void Add(const FramingView& view, std::span<const Vec3> points);
  void Merge(const FramingDemand& other);
};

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

  /// Solves for what the points demand. Every point stays at least `nearest` in front of the camera,
  /// and `depth` goes no further forward than `depthLimit` (standing further back only widens the
  /// ranges). None is found for no points or a region without area.
  static Framing Solve(const FramingView& view, const FramingDemand& demand, float nearest,
                       float depthLimit = std::numeric_limits<float>::infinity());
  /// The same for one set of points.
  static Framing Solve(const Quat& rotation, float verticalFovDegrees, float aspect, std::span<const Vec3> points,
                       Vec2 regionMin, Vec2 regionMax, float nearest,
                       float depthLimit = std::numeric_limits<float>::infinity());
};

/// The eight corners of a box, for framing it.
void BoxCorners(const Bounds& box, Vec3 (&out)[8]);

}  // namespace platform
