/*
 * Turns waypoints into a curve that can be followed at even speed. SetWaypoints stores the points,
 * Build joins them to a start and sums chord lengths into a table, and PointAt searches that table
 * to turn a fraction of length into a segment and a place within it. Build must run between
 * SetWaypoints and PointAt, because the type and sample count change at once but the nodes and
 * table do not.
 */
#include "platform/tween/Path.h"

#include <algorithm>

namespace platform {

void PathCurve::SetWaypoints(std::span<const Vec3> waypoints, PathType type, int resolution) {
  type_ = type;
  waypoints_.assign(waypoints.begin(), waypoints.end());
  // Drops an incomplete last triple: 7 points become 6, which is two segments.
  if (type_ == PathType::CubicBezier) waypoints_.resize(waypoints_.size() - waypoints_.size() % 3);
  samples_ = type_ == PathType::Linear ? 1 : std::max(1, resolution);
}

void PathCurve::Reserve(std::size_t points, int resolution) {
  waypoints_.reserve(points);
  nodes_.reserve(points + 1);
  cumulative_.reserve(points * static_cast<std::size_t>(std::max(1, resolution)) + 1);
}

int PathCurve::SegmentCount() const {
  const int n = static_cast<int>(waypoints_.size());
  return type_ == PathType::CubicBezier ? n / 3 : n;
}

void PathCurve::Build(const Vec3& start) {
  nodes_.clear();
  nodes_.push_back(start);
  nodes_.insert(nodes_.end(), waypoints_.begin(), waypoints_.end());
  cumulative_.clear();
  const int segments = SegmentCount();
  // Without segments the table stays empty, so Length is 0 and PointAt returns the start.
  if (segments == 0) return;
  // The leading zero puts sample k of segment s at index s * samples_ + k.
  cumulative_.push_back(0);
  Vec3 previous = start;
  float length = 0;
  for (int s = 0; s < segments; ++s) {
    for (int k = 1; k <= samples_; ++k) {
      const Vec3 p = Evaluate(s, static_cast<float>(k) / samples_);
      length += glm::length(p - previous);
      cumulative_.push_back(length);
      previous = p;
    }
  }
}

Vec3 PathCurve::Evaluate(int segment, float u) const {
  switch (type_) {
    case PathType::Linear: {
      const Vec3& a = nodes_[segment];
      const Vec3& b = nodes_[segment + 1];
      // Returning the end itself avoids rounding, so segments meet exactly.
      return u >= 1 ? b : a + (b - a) * u;
    }
    case PathType::CatmullRom: {
      const int last = static_cast<int>(nodes_.size()) - 1;
      const Vec3& p1 = nodes_[segment];
      const Vec3& p2 = nodes_[segment + 1];
      // The curve needs a neighbour on each side; at the ends a mirrored one keeps it straight.
      const Vec3 p0 = segment > 0 ? nodes_[segment - 1] : 2.0f * p1 - p2;
      const Vec3 p3 = segment + 2 <= last ? nodes_[segment + 2] : 2.0f * p2 - p1;
      if (u >= 1) return p2;
      const float u2 = u * u;
      const float u3 = u2 * u;
      return 0.5f * (2.0f * p1 + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                     (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
    }
    case PathType::CubicBezier: {
      const Vec3& a = nodes_[segment * 3];
      const Vec3& c1 = nodes_[segment * 3 + 1];
      const Vec3& c2 = nodes_[segment * 3 + 2];
      const Vec3& b = nodes_[segment * 3 + 3];
      if (u >= 1) return b;
      const float v = 1 - u;
      return v * v * v * a + 3 * v * v * u * c1 + 3 * v * u * u * c2 + u * u * u * b;
    }
  }
  return nodes_.back();
}

Vec3 PathCurve::PointAt(float fraction) const {
  if (cumulative_.size() < 2) return nodes_.empty() ? Vec3(0) : nodes_.front();
  if (fraction <= 0) return nodes_.front();
  if (fraction >= 1) return nodes_.back();
  const float distance = fraction * cumulative_.back();
  // First sample at or beyond the distance; the point lies between it and the one before.
  const auto it = std::lower_bound(cumulative_.begin() + 1, cumulative_.end(), distance);
  const int sample = static_cast<int>(it - cumulative_.begin());
  const float before = cumulative_[sample - 1];
  const float span = *it - before;
  // The span is zero when the whole path has no length; 1 then avoids dividing zero by zero.
  const float within = span > 0 ? (distance - before) / span : 1;
  // With 10 samples per segment, sample 14 gives segment 1 and k = 3; a within of 0.5 then
  // evaluates at 0.35.
  const int segment = (sample - 1) / samples_;
  const int k = (sample - 1) % samples_;
  return Evaluate(segment, (k + within) / samples_);
}

// Keeps the buffers' capacity for the next path, unlike Release.
void PathCurve::Clear() {
  waypoints_.clear();
  nodes_.clear();
  cumulative_.clear();
}

void PathCurve::Release() {
  // Swapping with a temporary frees the memory, which clear would keep.
  std::vector<Vec3>().swap(waypoints_);
  std::vector<Vec3>().swap(nodes_);
  std::vector<float>().swap(cumulative_);
}

}  // namespace platform
