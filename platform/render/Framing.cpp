#include "platform/render/Framing.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

Vec3 Framing::Position(const Quat& rotation, float right, float up) const {
  const Vec3 r = rotation * Vec3(1, 0, 0), u = rotation * Vec3(0, 1, 0), f = rotation * Vec3(0, 0, 1);
  return r * std::clamp(right, rightRange.x, rightRange.y) + u * std::clamp(up, upRange.x, upRange.y) +
         f * depth;
}

Framing Framing::Solve(const Quat& rotation, float verticalFovDegrees, float aspect,
                       std::span<const Vec3> points, Vec2 regionMin, Vec2 regionMax, float nearest,
                       float depthLimit) {
  Framing out;
  if (points.empty() || !(regionMax.x > regionMin.x) || !(regionMax.y > regionMin.y)) return out;
  const Vec3 axes[3] = {rotation * Vec3(1, 0, 0), rotation * Vec3(0, 1, 0), rotation * Vec3(0, 0, 1)};
  const float tanUp = std::tan(verticalFovDegrees * 0.5f * math::kDegToRad);
  const Vec2 tanHalf{tanUp * aspect, tanUp};
  // A point p shows inside the region's edges a0 and a1 (slopes of the edges' planes) on an axis when
  // a0 <= (p.axis - c.axis) / (p.f - c.f) <= a1, which for the camera's components c is linear:
  // lo + a1 * c.f <= c.axis <= hi + a0 * c.f, with lo and hi taken over all points.
  float lo[2], hi[2], a0[2], a1[2];
  float deepest = std::numeric_limits<float>::max();  // the least forward component of a point
  for (int k = 0; k < 2; ++k) {
    a0[k] = (regionMin[k] * 2 - 1) * tanHalf[k];
    a1[k] = (regionMax[k] * 2 - 1) * tanHalf[k];
    lo[k] = -std::numeric_limits<float>::max();
    hi[k] = std::numeric_limits<float>::max();
  }
  for (const Vec3& p : points) {
    const float f = glm::dot(p, axes[2]);
    deepest = std::min(deepest, f);
    for (int k = 0; k < 2; ++k) {
      const float along = glm::dot(p, axes[k]);
      lo[k] = std::max(lo[k], along - a1[k] * f);
      hi[k] = std::min(hi[k], along - a0[k] * f);
    }
  }
  out.depth = std::min(deepest - nearest, depthLimit);
  for (int k = 0; k < 2; ++k) out.depth = std::min(out.depth, (hi[k] - lo[k]) / (a1[k] - a0[k]));
  out.rightRange = {lo[0] + a1[0] * out.depth, hi[0] + a0[0] * out.depth};
  out.upRange = {lo[1] + a1[1] * out.depth, hi[1] + a0[1] * out.depth};
  // Rounding can leave a closed range a hair inside out.
  if (out.rightRange.x > out.rightRange.y)
    out.rightRange = Vec2((out.rightRange.x + out.rightRange.y) * 0.5f);
  if (out.upRange.x > out.upRange.y) out.upRange = Vec2((out.upRange.x + out.upRange.y) * 0.5f);
  out.found = std::isfinite(out.depth);
  return out;
}

void BoxCorners(const Bounds& box, Vec3 (&out)[8]) {
  const Vec3 lo = box.Min(), hi = box.Max();
  for (int c = 0; c < 8; ++c) out[c] = {c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z};
}

}  // namespace platform
