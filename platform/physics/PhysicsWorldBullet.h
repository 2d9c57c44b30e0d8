#pragma once

// The Bullet world behind PhysicsWorld and the marks on its objects, shared by the files that make up
// PhysicsWorld: its step (PhysicsWorld.cpp), its bookkeeping of colliders and bodies
// (PhysicsWorldBookkeeping.cpp) and its casts (PhysicsWorldCasts.cpp). Only they include it.

#include <cstdint>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {
namespace bullet {

// What a Bullet object's user pointer holds.
inline constexpr int kColliderTag = 1;  // a Collider with its own collision object
inline constexpr int kBodyTag = 2;      // a Rigidbody whose compound shape holds its solid colliders

// Broadphase groups: a pair is only ever looked at when at least one side moves with a body, so
// static colliders (hundreds of them) never pair among themselves.
inline constexpr int kStaticGroup = 1;
inline constexpr int kBodyGroup = 2;

}  // namespace bullet

struct PhysicsWorld::Bullet {
  struct Dispatcher final : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    PhysicsWorld* owner = nullptr;
  };
  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    PhysicsWorld& world = *static_cast<Dispatcher&>(dispatcher).owner;
    if (world.TriggerPair(a, b)) return;
    if (OnlyTouchAlongAFrozenAxis(a, b) || OnlyTouchAlongAFrozenAxis(b, a)) {
      // No contact could do anything: drop what Bullet kept of the pair, and make none.
      if (pair.m_algorithm) world.bt_->broadphase.getOverlappingPairCache()->cleanOverlappingPair(pair, &dispatcher);
      return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
  }

  /// Whether `a` is a body that cannot move along an axis (its position frozen on it and its turning
  /// frozen, so its extent there never changes) and `b` a static collider whose extent on that axis
  /// at most touches its own: a walker on the ground, its height frozen. Contacts there could only
  /// push along the frozen axis, which nothing can, so none are made; Bullet would otherwise test and
  /// solve such a pair on every step, and its friction would nudge the walker.
  static bool OnlyTouchAlongAFrozenAxis(const btCollisionObject* a, const btCollisionObject* b) {
    if (a->getUserIndex() != bullet::kBodyTag || b->getUserIndex() != bullet::kColliderTag) return false;
    const uint8_t frozen = static_cast<const Rigidbody*>(a->getUserPointer())->fixedExtents_;
    if (!frozen || static_cast<const Collider*>(b->getUserPointer())->body_) return false;
    btVector3 loA, hiA, loB, hiB;
    a->getCollisionShape()->getAabb(a->getWorldTransform(), loA, hiA);
    b->getCollisionShape()->getAabb(b->getWorldTransform(), loB, hiB);
    constexpr btScalar kTouch = 1e-4f;  // float noise on a resting face
    for (int axis = 0; axis < 3; ++axis)
      if ((frozen & (1 << axis)) && (loA[axis] >= hiB[axis] - kTouch || hiA[axis] <= loB[axis] + kTouch)) return true;
    return false;
  }

  btDefaultCollisionConfiguration config;
  Dispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};

}  // namespace platform
