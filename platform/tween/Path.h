#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Math.h"
#include "platform/data/EnumInfo.h"

namespace platform {

/// The curve a path tween draws through its points.
enum class PathType : uint8_t {
  /// Straight lines from point to point.
  Linear,
  /// A smooth curve through every point (uniform Catmull-Rom; the ends are mirrored).
  CatmullRom,
  /// Cubic Bézier segments: the points come in threes, two control points then the segment's end.
  CubicBezier,
};

/// How a path tween that looks ahead turns its object.
enum class PathMode : uint8_t {
  /// Faces the look-ahead point in full 3-D, pitching up and down slopes.
  Full3D,
  /// Faces the look-ahead point seen from above: turns about the vertical axis only.
  TopDown,
};

/// Shape and orientation of a path tween. Designated initialisers read well:
/// `{.type = PathType::CatmullRom, .resolution = 10, .lookAhead = 0.01f}`.
struct PathOptions {
  PathType type = PathType::Linear;
  PathMode mode = PathMode::Full3D;
  /// Samples per segment for measuring curved segments, so the object moves at an even speed along
  /// the curve. Straight segments need none.
  int resolution = 10;
  /// Fraction of the whole path (0 to 1) ahead of the object that it turns to face; negative leaves
  /// the rotation alone.
  float lookAhead = -1;
  /// The up direction kept while facing ahead.
  Vec3 up = math::kUp;
};

/// A curve through a start point and waypoints, measured by arc length so that a fraction of the
/// path is a fraction of its length. Building allocates only when the point count grows past what
/// an earlier build held; the tween engine keeps its curves for the next path tweens.
class PathCurve {
 public:
  /// Makes room for `points` waypoints measured at `resolution` samples a segment.
  void Reserve(std::size_t points, int resolution);
  /// Keeps a copy of the waypoints; the curve is built later from the start point.
  void SetWaypoints(std::span<const Vec3> waypoints, PathType type, int resolution);
  /// Builds the curve from `start` through the waypoints.
  void Build(const Vec3& start);
  /// The point at `fraction` of the length (clamped to [0, 1]). The path's own points lie at the
  /// fractions of their distances along it, so it passes through each of them.
  Vec3 PointAt(float fraction) const;
  float Length() const { return cumulative_.empty() ? 0 : cumulative_.back(); }
  /// Frees the buffers (for tweens that are not recycled).
  void Release();
  void Clear();

 private:
  int SegmentCount() const;
  Vec3 Evaluate(int segment, float u) const;

  std::vector<Vec3> waypoints_;
  std::vector<Vec3> nodes_;  // start, then the waypoints
  std::vector<float> cumulative_;  // arc length at each sample, from 0
  PathType type_ = PathType::Linear;
  int samples_ = 1;  // per segment
};

}  // namespace platform

PLATFORM_ENUM(platform::PathType, "Linear", "CatmullRom", "CubicBezier");
PLATFORM_ENUM(platform::PathMode, "Full3D", "TopDown");
