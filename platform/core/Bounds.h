#pragma once

#include "platform/core/Math.h"

namespace platform {

/// An axis-aligned box given by its centre and its full size.
struct Bounds {
  Vec3 center{0};
  Vec3 size{0};

  Vec3 Extents() const { return size * 0.5f; }
  Vec3 Min() const { return center - Extents(); }
  Vec3 Max() const { return center + Extents(); }
  bool Contains(const Vec3& p) const {
    const Vec3 lo = Min(), hi = Max();
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
  }
  template <class V>
  void Fields(V& v) {
    v("center", center);
    v("size", size);
  }

  /// Grows the box to hold the point.
  void Encapsulate(const Vec3& p) {
    const Vec3 lo = glm::min(Min(), p), hi = glm::max(Max(), p);
    center = (lo + hi) * 0.5f;
    size = hi - lo;
  }
};

}  // namespace platform
