#pragma once

#include <LinearMath/btTransform.h>

class btCollisionShape;

// Closed-form tests on our three shapes (box, sphere, capsule), used inside platform/physics where
// Bullet's general algorithms (GJK and EPA) would cost far more: trigger overlaps and ray casts.
namespace platform::shapes {

/// Whether two placed shapes overlap (touching counts). False for shapes other than ours.
bool Overlap(const btCollisionShape& a, const btTransform& placeA, const btCollisionShape& b, const btTransform& placeB);

/// First entry of the segment from `from` to `to` into the placed shape, as a fraction of the
/// segment, with the outward surface normal there. A segment starting inside does not hit.
bool Ray(const btCollisionShape& shape, const btTransform& place, const btVector3& from, const btVector3& to,
         btScalar& fraction, btVector3& normal);

/// Whether the two shapes are ones these tests handle.
bool Handles(const btCollisionShape& shape);

}  // namespace platform::shapes
