/*
 * Finds how far forward a camera of fixed rotation can stand while a set of points stays inside a
 * screen region. A FramingView turns the lens and region into edge slopes, a FramingDemand gathers
 * the limits the points set, and Solve turns those into a depth and the sideways and upward ranges
 * left at it. Position then picks a place within those ranges.
 */
#include "platform/render/Framing.h"

#include <algorithm>
#include <cmath>

namespace platform {

FramingView::FramingView(const Quat& r, float verticalFovDegrees, float aspect, Vec2 regionMin, Vec2 regionMax)
    : rotation(r), axes{r * Vec3(1, 0, 0), r * Vec3(0, 1, 0), r * Vec3(0, 0, 1)} {
  const float tanUp = std::tan(verticalFovDegrees * 0.5f * math::kDegToRad);
  const Vec2 tanHalf{tanUp * aspect, tanUp};
  for (int k = 0; k < 2; ++k) {
    // Maps region 0..1 to slopes: with tanHalf 1, a region from 0.25 to 0.75 gives -0.5 to 0.5.
    low[k] = (regionMin[k] * 2 - 1) * tanHalf[k];
    high[k] = (regionMax[k] * 2 - 1) * tanHalf[k];
  }
}

// A point p shows inside the region's edges (slopes low and high) on an axis when
// low <= (p.axis - c.axis) / (p.f - c.f) <= high, which for the camera's components c is linear:
// from + high * c.f <= c.axis <= to + low * c.f, with from and to taken over all points.
void FramingDemand::Add(const FramingView& view, std::span<const Vec3> points) {
  for (const Vec3& p : points) {
    const float f = glm::dot(p, view.axes[2]);
    deepest = std::min(deepest, f);
    for (int k = 0; k < 2; ++k) {
      const float along = glm::dot(p, view.axes[k]);
      from[k] = std::max(from[k], along - view.high[k] * f);
      to[k] = std::min(to[k], along - view.low[k] * f);
    }
    any = true;
  }
}

// Both demands must come from the same view, as their limits already contain its axes and slopes.
void FramingDemand::Merge(const FramingDemand& other) {
  if (!other.any) return;
  for (int k = 0; k < 2; ++k) {
    from[k] = std::max(from[k], other.from[k]);
    to[k] = std::min(to[k], other.to[k]);
  }
  deepest = std::min(deepest, other.deepest);
  any = true;
}

// Needs the rotation that was solved for, since the ranges and depth are measured along its axes.
Vec3 Framing::Position(const Quat& rotation, float right, float up) const {
  const Vec3 r = rotation * Vec3(1, 0, 0), u = rotation * Vec3(0, 1, 0), f = rotation * Vec3(0, 0, 1);
  return r * std::clamp(right, rightRange.x, rightRange.y) + u * std::clamp(up, upRange.x, upRange.y) + f * depth;
}

Framing Framing::Solve(const FramingView& view, const FramingDemand& d, float nearest, float depthLimit) {
  Framing out;
  if (!d.any || !view.HasArea()) return out;
  out.depth = std::min(d.deepest - nearest, depthLimit);
  // Each range narrows by high - low per unit of depth, and this is where it closes. With slopes
  // -1 and 1, points at x -1 and 1, both 5 deep, give from -4 and to 4, so depth is at most 8 / 2
  // = 4.
  for (int k = 0; k < 2; ++k) out.depth = std::min(out.depth, (d.to[k] - d.from[k]) / (view.high[k] - view.low[k]));
  out.rightRange = {d.from[0] + view.high[0] * out.depth, d.to[0] + view.low[0] * out.depth};
  out.upRange = {d.from[1] + view.high[1] * out.depth, d.to[1] + view.low[1] * out.depth};
  // Rounding can leave a closed range a hair inside out.
  if (out.rightRange.x > out.rightRange.y) out.rightRange = Vec2((out.rightRange.x + out.rightRange.y) * 0.5f);
  // Position clamps to these ranges, and std::clamp needs its low bound not above its high one.
  if (out.upRange.x > out.upRange.y) out.upRange = Vec2((out.upRange.x + out.upRange.y) * 0.5f);
  out.found = std::isfinite(out.depth);
  return out;
}

Framing Framing::Solve(const Quat& rotation, float verticalFovDegrees, float aspect, std::span<const Vec3> points,
                       Vec2 regionMin, Vec2 regionMax, float nearest, float depthLimit) {
  const FramingView view(rotation, verticalFovDegrees, aspect, regionMin, regionMax);
  FramingDemand demand;
  demand.Add(view, points);
  return Solve(view, demand, nearest, depthLimit);
}

void BoxCorners(const Bounds& box, Vec3 (&out)[8]) {
  const Vec3 lo = box.Min(), hi = box.Max();
  // Bits 0, 1 and 2 of c choose the high x, y and z: c = 5 is (hi.x, lo.y, hi.z).
  for (int c = 0; c < 8; ++c) out[c] = {c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z};
}

}  // namespace platform
