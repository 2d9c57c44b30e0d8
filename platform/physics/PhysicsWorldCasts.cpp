#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <optional>

#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorldBullet.h"
#include "platform/physics/ShapeQueries.h"
#include "platform/scene/GameObject.h"

// The ray and line casts: the nearest collider on a segment, tested one by one where few colliders
// are on the cast's layers, else by a walk of Bullet's broadphase.

namespace platform {

using bullet::FromBt;
using bullet::kBodyTag;
using bullet::kColliderTag;
using bullet::ToBt;

namespace {

constexpr float kMaxRayDistance = 1e5f;
/// Up to this many colliders on a query's layers are tested one by one rather than through the tree.
constexpr std::size_t kFewColliders = 16;

}  // namespace

/// Walks the broadphase along a segment and keeps the nearest accepted hit. Shapes are tested in
/// closed form; Bullet's own ray test runs a general convex cast per shape, many times slower.
struct PhysicsWorld::RayWalk final : btBroadphaseRayCallback {
  RayWalk(const btVector3& from, const btVector3& to, LayerMask mask, TriggerQuery triggers)
      : from(from), to(to), mask(mask), triggers(triggers == TriggerQuery::Collide) {
    const btVector3 d = to - from;
    m_lambda_max = d.length();
    const btVector3 dir = d / m_lambda_max;
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
      inverse[i] = d[i] == 0 ? BT_LARGE_FLOAT : 1 / d[i];
    }
  }

  /// Where the segment enters a bounding box, as a fraction; past 1 when it misses.
  btScalar Entry(const btVector3& lo, const btVector3& hi) const {
    btScalar enter = 0, exit = 1;
    for (int i = 0; i < 3; ++i) {
      btScalar t1 = (lo[i] - from[i]) * inverse[i], t2 = (hi[i] - from[i]) * inverse[i];
      if (t1 > t2) std::swap(t1, t2);
      enter = std::max(enter, t1);
      exit = std::min(exit, t2);
    }
    return enter <= exit ? enter : 2;
  }

  bool process(const btBroadphaseProxy* proxy) override {
    // The tree is walked in its own order: skip whatever starts beyond the nearest hit so far.
    if (Entry(proxy->m_aabbMin, proxy->m_aabbMax) >= fraction) return true;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object->getUserIndex() == kColliderTag) {
      Collider& c = *static_cast<Collider*>(object->getUserPointer());
      Test(c, *c.shape_, object->getWorldTransform());
    } else if (object->getUserIndex() == kBodyTag) {
      const Rigidbody& b = *static_cast<const Rigidbody*>(object->getUserPointer());
      for (int i = 0; i < static_cast<int>(b.parts_.size()); ++i)
        Test(*b.parts_[i], *b.parts_[i]->shape_, b.PartPlace(i));
    }
    return true;
  }

  void Test(Collider& c, const btCollisionShape& shape, const btTransform& place) {
    if (!(mask & LayerBit(c.gameObject().Layer())) || (c.isTrigger_ && !triggers)) return;
    btScalar f;
    btVector3 n;
    if (shapes::Ray(shape, place, from, to, f, n) && f < fraction) {
      fraction = f;
      normal = n;
      collider = &c;
    }
  }

  btVector3 from, to;
  btVector3 inverse;
  LayerMask mask;
  bool triggers;
  btScalar fraction = 2;
  btVector3 normal{0, 0, 0};
  Collider* collider = nullptr;
};

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                LayerMask mask, TriggerQuery triggers) const {
  const float length = glm::length(direction);
  if (length <= 0 || !(maxDistance > 0)) return std::nullopt;
  return Linecast(origin, origin + direction / length * std::min(maxDistance, kMaxRayDistance), mask, triggers);
}

std::optional<RaycastHit> PhysicsWorld::Linecast(const Vec3& start, const Vec3& end, LayerMask mask,
                                                 TriggerQuery triggers) const {
  if (start == end) return std::nullopt;
  RayWalk walk(ToBt(start), ToBt(end), mask, triggers);
  std::size_t onLayers = 0;
  for (LayerMask bits = mask; bits && onLayers <= kFewColliders; bits &= bits - 1)
    onLayers += byLayer_[static_cast<std::size_t>(std::countr_zero(bits))].size();
  if (onLayers <= kFewColliders) {
    for (LayerMask bits = mask; bits; bits &= bits - 1)
      for (Collider* c : byLayer_[static_cast<std::size_t>(std::countr_zero(bits))]) {
        // A collider of its own (static, a trigger) or a part of its body's compound, as the tree has it.
        if (c->object_)
          walk.Test(*c, *c->shape_, c->object_->getWorldTransform());
        else if (c->body_)
          walk.Test(*c, *c->shape_, c->body_->PartPlace(c->part_));
      }
  } else {
    bt_->broadphase.rayTest(walk.from, walk.to, walk);
  }
  if (!walk.collider) return std::nullopt;
  RaycastHit hit;
  hit.distance = static_cast<float>(walk.fraction) * glm::length(end - start);
  hit.point = start + (end - start) * static_cast<float>(walk.fraction);
  hit.normal = FromBt(walk.normal);
  hit.collider = walk.collider;
  return hit;
}

}  // namespace platform
