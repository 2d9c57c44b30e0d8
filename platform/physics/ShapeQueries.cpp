/*
 * Answers overlap and ray questions about boxes, spheres and capsules in world space. Describe
 * reduces a shape to a box or to a segment with a radius, so two spheres, two capsules or one of
 * each share one distance test. Overlap then picks the test for the pair, while Ray sends boxes to
 * a slab test and round shapes to quadratics. Distances stay squared to spare roots, touching
 * counts as overlap, and other shape types give false.
 */
#include "platform/physics/ShapeQueries.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

namespace platform::shapes {

namespace {

// Mostly compared with squared lengths, so a segment shorter than about 0.00003 units counts as a
// point. RayBox compares it with a plain direction component.
constexpr btScalar kEpsilon = 1e-9f;

/// A box, or a "round" shape: every point within `radius` of a segment (a sphere when it is a point).
struct Solid {
  // A box fills `place` and `half`, a round shape `p0`, `p1` and `radius`; read the others only
  // after checking `box`.
  bool box = false;
  btTransform place;
  btVector3 half{0, 0, 0};
  btVector3 p0{0, 0, 0}, p1{0, 0, 0};
  btScalar radius = 0;
};

// Expects a fresh `out`: the round cases leave `box` as it was and rely on its default of false.
bool Describe(const btCollisionShape& shape, const btTransform& place, Solid& out) {
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      out.box = true;
      out.place = place;
      out.half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      return true;
    case SPHERE_SHAPE_PROXYTYPE:
      out.p0 = out.p1 = place.getOrigin();
      out.radius = static_cast<const btSphereShape&>(shape).getRadius();
      return true;
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      btVector3 end(0, 0, 0);
      // Bullet's half height leaves out the caps: a capsule 2 tall with radius 0.5 has its segment
      // ends 0.5 from the centre.
      end[capsule.getUpAxis()] = capsule.getHalfHeight();
      out.p0 = place * end;
      out.p1 = place * -end;
      out.radius = capsule.getRadius();
      return true;
    }
    default: return false;
  }
}

// Expects the point in the box's own frame. Only the excess beyond each face counts, so a point
// inside gives 0; with half extents of 1, (3, 0, 2) gives 4 + 0 + 1 = 5.
btScalar PointBoxDistance2(const btVector3& p, const btVector3& half) {
  btScalar d = 0;
  for (int i = 0; i < 3; ++i) {
    const btScalar excess = std::max(std::abs(p[i]) - half[i], btScalar(0));
    d += excess * excess;
  }
  return d;
}

/// Squared distance from a segment to a box centred on the origin. The distance along the segment
/// is convex, so a golden-section search finds its minimum.
btScalar SegmentBoxDistance2(const btVector3& a, const btVector3& b, const btVector3& half) {
  const btVector3 d = b - a;
  // The search below samples only points between the ends, so the ends are measured here and join
  // the final minimum.
  btScalar best = std::min(PointBoxDistance2(a, half), PointBoxDistance2(b, half));
  if (best == 0 || d.length2() < kEpsilon) return best;
  constexpr btScalar kGolden = 0.6180339887f;
  btScalar lo = 0, hi = 1;
  btScalar x1 = hi - kGolden, x2 = lo + kGolden;
  btScalar f1 = PointBoxDistance2(a + d * x1, half), f2 = PointBoxDistance2(a + d * x2, half);
  // Each round keeps about 0.618 of the interval and reuses one of its two samples, so it costs
  // one new distance. 32 rounds narrow it to about 2e-7 of the segment; a distance of 0 ends it
  // early, as nothing can be lower.
  for (int i = 0; i < 32 && f1 > 0 && f2 > 0; ++i) {
    if (f1 < f2) {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = hi - kGolden * (hi - lo);
      f1 = PointBoxDistance2(a + d * x1, half);
    } else {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + kGolden * (hi - lo);
      f2 = PointBoxDistance2(a + d * x2, half);
    }
  }
  return std::min({best, f1, f2});
}

/// Squared distance between two segments (Ericson, Real-Time Collision Detection, 5.1.9).
btScalar SegmentSegmentDistance2(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2) {
  const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
  btScalar s, t;
  if (a <= kEpsilon && e <= kEpsilon) return r.length2();
  if (a <= kEpsilon) {
    s = 0;
    t = std::clamp(f / e, btScalar(0), btScalar(1));
  } else {
    const btScalar c = d1.dot(r);
    if (e <= kEpsilon) {
      t = 0;
      s = std::clamp(-c / a, btScalar(0), btScalar(1));
    } else {
      const btScalar b = d1.dot(d2), denom = a * e - b * b;
      // Parallel segments make the denominator 0; any start on the first line is then as good, so
      // s is 0 and the clamping of t corrects it.
      s = denom != 0 ? std::clamp((b * f - c * e) / denom, btScalar(0), btScalar(1)) : 0;
      t = (b * s + f) / e;
      // When t leaves the second segment it is pinned to that end and s is solved again for the
      // end point. From (0,0,0)-(4,0,0) to (1,1,0)-(1,3,0), s = 0.25 and t = -0.5; t becomes 0, s
      // stays 0.25, and the squared distance is 1.
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, btScalar(0), btScalar(1));
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, btScalar(0), btScalar(1));
      }
    }
  }
  return ((p1 + d1 * s) - (p2 + d2 * t)).length2();
}

/// Separating-axis test of two boxes (Ericson 4.4.1).
bool BoxesOverlap(const Solid& a, const Solid& b) {
  const btMatrix3x3& ra = a.place.getBasis();
  const btMatrix3x3& rb = b.place.getBasis();
  btScalar r[3][3], absR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // Holds b's axes as seen from a, and t below is the centre offset in a's frame, so the tests
      // need no further world-space vectors.
      r[i][j] = ra.getColumn(i).dot(rb.getColumn(j));
      absR[i][j] = std::abs(r[i][j]) + 1e-6f;  // parallel edges make the cross axes vanish
    }
  const btVector3 d = b.place.getOrigin() - a.place.getOrigin();
  const btVector3 t(d.dot(ra.getColumn(0)), d.dot(ra.getColumn(1)), d.dot(ra.getColumn(2)));
  const btVector3& ea = a.half;
  const btVector3& eb = b.half;
  // The face axes of a come first, then those of b: one axis with a gap proves the boxes apart.
  // Aligned boxes with half extents of 1 and centres 3 apart on x fail here, as 3 exceeds about 2.
  for (int i = 0; i < 3; ++i)
    if (std::abs(t[i]) > ea[i] + eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2]) return false;
  for (int j = 0; j < 3; ++j)
    if (std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) >
        ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j] + eb[j])
      return false;
  // The nine axes perpendicular to an edge of each box catch boxes that are apart only edge to
  // edge. An edge has no extent along an axis perpendicular to it, so just the other two extents
  // of each box count.
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const btScalar ra2 = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
      const btScalar rb2 = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
      if (std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra2 + rb2) return false;
    }
  }
  return true;
}

// The segment is moved into the box's frame because the distance functions take a box centred on
// the origin and aligned with the axes.
bool RoundBoxOverlap(const Solid& round, const Solid& box) {
  const btVector3 a = box.place.invXform(round.p0), b = box.place.invXform(round.p1);
  return SegmentBoxDistance2(a, b, box.half) <= round.radius * round.radius;
}

/// Smallest t >= 0 where o + d t enters the sphere, if any.
bool RaySphere(const btVector3& o, const btVector3& d, const btVector3& centre, btScalar radius, btScalar& t) {
  const btVector3 oc = o - centre;
  const btScalar a = d.length2(), b = d.dot(oc), c = oc.length2() - radius * radius;
  const btScalar h = b * b - a * c;
  if (a <= kEpsilon || h < 0) return false;
  // The smaller root is the entry; it is negative when the sphere lies behind or the ray starts
  // inside. From the origin along (10,0,0), a sphere of radius 1 at x = 5 gives (50 - 10) / 100 =
  // 0.4, so x = 4.
  t = (-b - std::sqrt(h)) / a;
  return t >= 0;
}

bool RayRound(const Solid& s, const btVector3& o, const btVector3& d, btScalar& fraction, btVector3& normal) {
  if (SegmentSegmentDistance2(o, o, s.p0, s.p1) <= s.radius * s.radius) return false;  // starts inside
  const btVector3 axis = s.p1 - s.p0;
  const btScalar axis2 = axis.length2();
  btScalar best = BT_LARGE_FLOAT, t;
  if (axis2 > kEpsilon) {
    // The side: distance to the axis line equals the radius, between the two ends.
    const btVector3 oa = o - s.p0;
    const btScalar ad = axis.dot(d), aoa = axis.dot(oa);
    // The quadratic is multiplied through by the squared axis length to avoid a division. A ray
    // parallel to the axis makes a vanish and can enter only through the end spheres.
    const btScalar a = axis2 * d.length2() - ad * ad;
    const btScalar b = axis2 * d.dot(oa) - aoa * ad;
    const btScalar c = axis2 * oa.length2() - aoa * aoa - s.radius * s.radius * axis2;
    const btScalar h = b * b - a * c;
    if (a > kEpsilon && h >= 0) {
      t = (-b - std::sqrt(h)) / a;
      // The position along the axis, scaled by axis2 as well, so 0 and axis2 mark the two ends.
      const btScalar y = aoa + t * ad;
      if (t >= 0 && y > 0 && y < axis2) best = t;
    }
  }
  if (RaySphere(o, d, s.p0, s.radius, t)) best = std::min(best, t);
  if (axis2 > kEpsilon && RaySphere(o, d, s.p1, s.radius, t)) best = std::min(best, t);
  // Also covers a miss, since best then still holds the large starting value.
  if (best > 1) return false;
  fraction = best;
  const btVector3 p = o + d * best;
  const btScalar along = axis2 > kEpsilon ? std::clamp((p - s.p0).dot(axis) / axis2, btScalar(0), btScalar(1)) : 0;
  normal = (p - (s.p0 + axis * along)).normalized();
  return true;
}

// Clips the segment against three pairs of faces: the hit is the latest entry, provided it comes
// before the earliest exit. With half extents of 1, a ray from x = -3 to x = 1 through the centre
// enters at 0.5 with normal (-1, 0, 0).
bool RayBox(const btTransform& place, const btVector3& half, const btVector3& from, const btVector3& to,
            btScalar& fraction, btVector3& normal) {
  const btMatrix3x3& basis = place.getBasis();
  const btVector3 o = (from - place.getOrigin()) * basis;  // basis transposed, times the vector
  const btVector3 d = (to - from) * basis;
  btScalar enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    // Parallel to this pair of faces, the ray stays between them or misses; skipping the division
    // avoids an infinite or undefined bound.
    if (std::abs(d[i]) < kEpsilon) {
      if (std::abs(o[i]) > half[i]) return false;
      continue;
    }
    const btScalar inv = 1 / d[i];
    btScalar t1 = (-half[i] - o[i]) * inv, t2 = (half[i] - o[i]) * inv;
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > enter) {
      enter = t1;
      axis = i;
    }
    exit = std::min(exit, t2);
    if (enter > exit) return false;
  }
  if (axis < 0 || enter < 0 || enter > 1) return false;  // inside, or beyond the segment
  btVector3 local(0, 0, 0);
  local[axis] = d[axis] > 0 ? -1 : 1;
  fraction = enter;
  normal = basis * local;
  return true;
}

}  // namespace

// Has to name the same types as Describe. Overlap and Ray return false for other shapes, which
// looks the same as a miss, so this is how a caller tells them apart.
bool Handles(const btCollisionShape& shape) {
  const int type = shape.getShapeType();
  return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE;
}

bool Overlap(const btCollisionShape& a, const btTransform& placeA, const btCollisionShape& b, const btTransform& placeB) {
  Solid sa, sb;
  if (!Describe(a, placeA, sa) || !Describe(b, placeB, sb)) return false;
  if (sa.box && sb.box) return BoxesOverlap(sa, sb);
  if (sa.box) return RoundBoxOverlap(sb, sa);
  if (sb.box) return RoundBoxOverlap(sa, sb);
  // Two round shapes meet when their segments are no further apart than both radii together:
  // spheres of radius 1 and 2 with centres 3 apart touch, as 9 <= 9.
  const btScalar reach = sa.radius + sb.radius;
  return SegmentSegmentDistance2(sa.p0, sa.p1, sb.p0, sb.p1) <= reach * reach;
}

bool Ray(const btCollisionShape& shape, const btTransform& place, const btVector3& from, const btVector3& to,
         btScalar& fraction, btVector3& normal) {
  if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE)
    return RayBox(place, static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), from, to, fraction, normal);
  Solid s;
  // Passing to - from as the direction makes the fraction run from 0 at `from` to 1 at `to`.
  // `fraction` and `normal` are written only on a hit.
  return Describe(shape, place, s) && RayRound(s, from, to - from, fraction, normal);
}

}  // namespace platform::shapes
