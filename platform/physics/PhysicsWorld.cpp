#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/engine/Engine.h"
#include "platform/physics/BulletHeap.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/ShapeQueries.h"
#include "platform/scene/GameObject.h"

namespace platform {

using bullet::FromBt;
using bullet::ToBt;

namespace {

// What a Bullet object's user pointer holds.
constexpr int kColliderTag = 1;  // a Collider with its own collision object
constexpr int kBodyTag = 2;      // a Rigidbody whose compound shape holds its solid colliders

// Broadphase groups: a pair is only ever looked at when at least one side moves with a body, so
// static colliders (hundreds of them) never pair among themselves.
constexpr int kStaticGroup = 1;
constexpr int kBodyGroup = 2;

constexpr float kMaxRayDistance = 1e5f;

// A body slower than this (units and radians per second) for Bullet's two seconds falls asleep.
constexpr btScalar kSleepSpeed = 1e-3f;
constexpr btScalar kSleepTurnRate = 1e-3f;

bool IsDynamic(const Collider& c) {
  const Rigidbody* b = c.AttachedRigidbody();
  return b && !b->IsKinematic();
}

// Our drag slows a body by 1 / (1 + drag * dt) per step; Bullet's damping keeps (1 - d)^dt.
btScalar Damping(float drag, float dt) {
  if (drag <= 0 || dt <= 0) return 0;
  return std::clamp<btScalar>(1 - std::pow(1 + drag * dt, -1 / dt), 0, 1);
}

}  // namespace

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
    if (a->getUserIndex() != kBodyTag || b->getUserIndex() != kColliderTag) return false;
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

// The recycling heap is installed before main already; naming it here keeps it linked in.
PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine), bt_((bullet::UseRecyclingHeap(), std::make_unique<Bullet>())) {
  fixedDeltaTime_ = engine.FixedDeltaTime();
  bt_->world.setGravity(ToBt(gravity_));
  // Static objects sleep and are refreshed only when moved (see PlaceStandalone).
  bt_->world.setForceUpdateAllAabbs(false);
  bt_->dispatcher.owner = this;
  bt_->dispatcher.setNearCallback(&Bullet::NearCallback);
}

PhysicsWorld::~PhysicsWorld() {
  // Scenes go before systems, so this is only a safety net for objects outside any scene.
  for (Collider* c : colliders_) {
    Detach(*c);
    c->world_ = nullptr;
    c->pairs_.clear();
  }
  for (Rigidbody* b : bodies_) {
    bt_->world.removeRigidBody(b->body_.get());
    b->body_.reset();
    b->compound_.reset();
    b->parts_.clear();
    b->triggers_.clear();
    b->world_ = nullptr;
  }
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
  changed_ = true;
  gravity_ = gravity;
  bt_->world.setGravity(ToBt(gravity));
  for (Rigidbody* b : bodies_) Wake(*b);
}

void PhysicsWorld::Wake(Rigidbody& b) {
  b.body_->activate(true);  // forced: Bullet's own activate passes over kinematic bodies
}

void PhysicsWorld::WakeBodiesTouching(const btCollisionObject& object) {
  const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
  if (!proxy || !object.hasContactResponse()) return;  // triggers push nothing
  for (Rigidbody* b : bodies_) {
    const btBroadphaseProxy* other = b->body_->getBroadphaseHandle();
    if (!b->body_->isActive() && other && TestAabbAgainstAabb2(proxy->m_aabbMin, proxy->m_aabbMax, other->m_aabbMin, other->m_aabbMax))
      Wake(*b);
  }
}

// ---------------------------------------------------------------------------------------------
// The fixed step
// ---------------------------------------------------------------------------------------------
namespace {
// A zone meets a few carriers at once: room for their pairs in each collider before play.
constexpr std::size_t kPairsAhead = 8;
}  // namespace

void PhysicsWorld::LayerChanged(GameObject& object, int previous) {
  changed_ = true;
  for (const auto& component : object.Components()) {
    auto* c = dynamic_cast<Collider*>(component.get());
    if (!c || c->world_ != this) continue;
    if (LayerBit(previous)) {
      std::erase(byLayer_[static_cast<std::size_t>(previous)], c);
      ++layerRevision_[static_cast<std::size_t>(previous)];
    }
    if (LayerBit(object.Layer())) {
      byLayer_[static_cast<std::size_t>(object.Layer())].push_back(c);
      ++layerRevision_[static_cast<std::size_t>(object.Layer())];
    }
  }
}

uint64_t PhysicsWorld::LayersRevision(LayerMask mask) const {
  uint64_t sum = 0;
  for (uint32_t bits = mask; bits; bits &= bits - 1) sum += layerRevision_[static_cast<std::size_t>(std::countr_zero(bits))];
  return sum;
}

void PhysicsWorld::SceneWentLive(Scene&) {
  changed_ = true;
  std::vector<Collider*> colliders;
  engine_.FindObjectsOfType(colliders, true);
  std::array<std::size_t, 32> perLayer{};
  for (Collider* c : colliders)
    if (LayerBit(c->gameObject().Layer())) ++perLayer[static_cast<std::size_t>(c->gameObject().Layer())];
  for (std::size_t layer = 0; layer < perLayer.size(); ++layer) byLayer_[layer].reserve(perLayer[layer]);
  const std::size_t bodies = static_cast<std::size_t>(engine_.CountObjectsOfType<Rigidbody>(true));
  colliders_.reserve(colliders.size());
  bodies_.reserve(bodies);
  // What a collider switched on later makes: its shape (made here and let go at once, which leaves
  // its block in the heap), its own object when static or a trigger, and its broadphase proxy.
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  for (Collider* c : colliders) {
    c->pairs_.reserve(kPairsAhead);
    if (!c->InWorld()) shapes.push_back(c->MakeShape(c->transform().LossyScale()));
  }
  bullet::KeepFree(sizeof(btCollisionObject), shapes.size());
  shapes.clear();
  bullet::KeepFree(sizeof(btDbvtProxy), colliders.size() + bodies);
  // Each tree holds at most 2n - 1 nodes for n leaves; leaves move between its two trees.
  const std::size_t leaves = colliders.size() + bodies;
  bullet::KeepFree(sizeof(btDbvtNode), 2 * leaves + 8);
  bt_->world.getCollisionObjectArray().reserve(static_cast<int>(leaves));
  const int stack = std::max<int>(btDbvt::DOUBLE_STACKSIZE, static_cast<int>(2 * leaves));
  for (btDbvt& tree : bt_->broadphase.m_sets) tree.m_stkStack.reserve(stack);
  for (int i = 0; i < bt_->broadphase.m_rayTestStacks.size(); ++i) bt_->broadphase.m_rayTestStacks[i].reserve(stack);
  ReservePairs(static_cast<int>(leaves));
}

void PhysicsWorld::ReservePairs(int pairs) {
  btOverlappingPairCache& cache = *bt_->broadphase.getOverlappingPairCache();
  if (cache.getOverlappingPairArray().capacity() >= pairs) return;
  // The cache grows its hash table only while adding pairs: add made-up ones and take them out
  // again. Their ids lie far above those of real proxies, which count up from 1.
  std::vector<btBroadphaseProxy> made(static_cast<std::size_t>(pairs) + 1);
  for (std::size_t i = 0; i < made.size(); ++i) {
    made[i].m_uniqueId = std::numeric_limits<int>::max() - static_cast<int>(i);
    made[i].m_collisionFilterGroup = made[i].m_collisionFilterMask = -1;
  }
  for (int i = 1; i <= pairs; ++i) cache.addOverlappingPair(&made[0], &made[i]);
  for (int i = 1; i <= pairs; ++i) cache.removeOverlappingPair(&made[0], &made[i], &bt_->dispatcher);
}

void PhysicsWorld::FixedStep(float fixedDeltaTime) {
  if (fixedDeltaTime != fixedDeltaTime_) {
    fixedDeltaTime_ = fixedDeltaTime;
    for (Rigidbody* b : bodies_) ConfigureBody(*b);  // drag depends on the step
  }
  contacts_.BeginStep();
  if (!bodies_.empty()) {
    if (PushTransforms()) changed_ = true;
    if (!changed_ && AllAsleep()) {
      // Every body asleep and nothing moved since the last step: it would find the same touches
      // and move nothing, so the touches are taken as they were (Bullet's step is most of an idle
      // yard's frame).
      contacts_.TouchTriggersAgain();
    } else {
      bt_->world.stepSimulation(fixedDeltaTime, 0, fixedDeltaTime);
      PullTransforms();
    }
    changed_ = false;
    CollectContacts();
  }
  // Without bodies nothing can touch: pairs left over from removed bodies end here.
  contacts_.Dispatch();
}

bool PhysicsWorld::AllAsleep() const {
  for (const Rigidbody* b : bodies_)
    if (b->body_->isActive()) return false;
  return true;
}

bool PhysicsWorld::PushTransforms() {
  bool placed = false;
  for (Rigidbody* b : bodies_) {
    Transform& t = b->transform();
    btRigidBody& body = *b->body_;
    if (t.Version() != b->syncedVersion_) {
      placed = true;
      // Moved by code or a tween: a dynamic body teleports, a kinematic one sweeps there.
      b->SetObjectPose(ToBt(t.Position(), t.Rotation()), !b->isKinematic_);
      b->syncedVersion_ = t.Version();
      Wake(*b);
    }
    if (b->movePosition_ || b->moveRotation_) {
      placed = true;
      btTransform pose = b->ObjectPose();
      if (b->movePosition_) pose.setOrigin(ToBt(*b->movePosition_));
      if (b->moveRotation_) pose.setRotation(ToBt(*b->moveRotation_));
      b->SetObjectPose(pose, !b->isKinematic_);
      Wake(*b);
    }
    b->stepStartVelocity_ = FromBt(body.getLinearVelocity());
    b->stepStartPosition_ = FromBt(b->ObjectPose().getOrigin());
  }
  for (Collider* c : colliders_) {
    Transform& t = c->transform();
    const bool moved = t.Version() != c->syncedVersion_;
    placed = placed || moved;
    if (moved && t.LossyScale() != c->shapeScale_) {
      RebuildCollider(*c, true);  // places it too
      continue;
    }
    if (c->object_ && c->body_) {
      PlaceStandalone(*c);  // a trigger riding on a body goes where the body went
    } else if (moved && c->object_) {
      PlaceStandalone(*c);
    } else if (moved && c->body_ && &c->gameObject() != &c->body_->gameObject()) {
      // A part on a child object that code moved relative to its body.
      Rigidbody& b = *c->body_;
      const Quat inv = glm::inverse(b.transform().Rotation());
      const Vec3 position = inv * (t.Position() - b.transform().Position()) + inv * t.Rotation() * (c->center_ * c->shapeScale_);
      b.compound_->updateChildTransform(c->part_, ToBt(position, glm::normalize(inv * t.Rotation())));
      if (b.parts_.size() == 1) ChooseShape(b);  // the body uses that shape itself, at that offset
    }
    c->syncedVersion_ = t.Version();
  }
  return placed;
}

void PhysicsWorld::PullTransforms() {
  for (Rigidbody* b : bodies_) {
    const bool moved = b->movePosition_ || b->moveRotation_;
    b->movePosition_.reset();
    b->moveRotation_.reset();
    if (b->isKinematic_ && !moved) continue;
    if (!b->isKinematic_ && b->detectionMode_ != CollisionDetectionMode::Discrete) SweepBack(*b);
    Transform& t = b->transform();
    const btTransform pose = b->ObjectPose();
    const Vec3 position = FromBt(pose.getOrigin());
    const Quat rotation = FromBt(pose.getRotation());
    if (position != t.Position()) t.SetPosition(position);
    if (rotation != t.Rotation()) t.SetRotation(rotation);
    if (t.Version() == b->syncedVersion_) continue;
    // Our own write must not read as a move by code at the next step.
    b->syncedVersion_ = t.Version();
    bt_->world.updateSingleAabb(b->body_.get());  // queries before the next step see where it is
    for (Collider* c : b->parts_) c->syncedVersion_ = c->transform().Version();
    for (Collider* c : b->triggers_) c->syncedVersion_ = c->transform().Version();
  }
}

void PhysicsWorld::SweepBack(Rigidbody& b) {
  // Bullet sweeps only bodies of a single convex shape; ours are compounds, so the sweep is done here,
  // after the step, the way Bullet would: back to the first touch, velocity kept for the next step.
  btRigidBody& body = *b.body_;
  const btScalar radius = body.getCcdSweptSphereRadius();
  if (radius <= 0) return;
  btVector3 lo, hi;
  b.compound_->getAabb(btTransform::getIdentity(), lo, hi);
  btTransform end = b.ObjectPose();
  const btVector3 centre = end.getBasis() * ((lo + hi) * 0.5);
  const btVector3 from = ToBt(b.stepStartPosition_) + centre, to = end.getOrigin() + centre;
  const btScalar threshold = body.getCcdMotionThreshold();
  if ((to - from).length2() <= threshold * threshold) return;

  struct FirstSolid final : btCollisionWorld::ClosestConvexResultCallback {
    FirstSolid(const btVector3& from, const btVector3& to, const btCollisionObject* self)
        : ClosestConvexResultCallback(from, to), self(self) {}
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
      if (r.m_hitCollisionObject == self || !r.m_hitCollisionObject->hasContactResponse()) return 1;
      const btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                                  : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      if (normal.dot(m_convexToWorld - m_convexFromWorld) >= 0) return 1;  // moving away
      return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const btCollisionObject* self;
  } sweep(from, to, &body);
  sweep.m_collisionFilterGroup = kBodyGroup;
  sweep.m_collisionFilterMask = kStaticGroup | kBodyGroup;
  btSphereShape sphere(radius);
  const btQuaternion identity = btQuaternion::getIdentity();
  bt_->world.convexSweepTest(&sphere, btTransform(identity, from), btTransform(identity, to), sweep);
  if (!sweep.hasHit()) return;
  end.setOrigin(ToBt(b.stepStartPosition_) + (end.getOrigin() - ToBt(b.stepStartPosition_)) * sweep.m_closestHitFraction);
  b.SetObjectPose(end, true);
  bt_->world.updateSingleAabb(&body);
}

void PhysicsWorld::CollectContacts() {
  btDispatcher& dispatcher = bt_->dispatcher;
  const int manifolds = dispatcher.getNumManifolds();
  ContactPoint points[Collision::kMaxContacts];
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    if (n == 0) continue;
    // Every manifold belongs to one pair of shapes, so its first point names both parts.
    const btManifoldPoint& first = m->getContactPoint(0);
    Collider* c0 = ColliderOf(m->getBody0(), first.m_index0);
    Collider* c1 = ColliderOf(m->getBody1(), first.m_index1);
    if (!c0 || !c1 || c0 == c1 || (c0->body_ && c0->body_ == c1->body_)) continue;
    if (c0->isTrigger_ || c1->isTrigger_) {
      // Bullet keeps points a little apart too; a trigger counts only real overlap.
      bool overlap = false;
      for (int j = 0; j < n && !overlap; ++j) overlap = m->getContactPoint(j).getDistance() <= 0;
      if (overlap) contacts_.Touch(*c0, *c1, true);
      continue;
    }
    if (!IsDynamic(*c0) && !IsDynamic(*c1)) continue;  // kinematic and static shapes do not collide
    const ContactTracker::Touched touched = contacts_.Touch(*c0, *c1, false);
    if (!touched.isNew) continue;
    const int count = std::min(n, Collision::kMaxContacts);
    float impulse = 0;
    for (int j = 0; j < count; ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      points[j].point = FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5);
      points[j].normal = FromBt(p.m_normalWorldOnB);  // points from body 1 towards body 0
      points[j].separation = static_cast<float>(p.getDistance());
      impulse += static_cast<float>(p.getAppliedImpulse());
    }
    contacts_.SetContacts(touched, std::span<const ContactPoint>(points, count), impulse);
  }
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int part) {
  if (object->getUserIndex() == kColliderTag) return static_cast<Collider*>(object->getUserPointer());
  if (object->getUserIndex() != kBodyTag) return nullptr;
  const auto* body = static_cast<const Rigidbody*>(object->getUserPointer());
  if (part >= 0 && part < static_cast<int>(body->parts_.size())) return body->parts_[part];
  return body->parts_.size() == 1 ? body->parts_.front() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------------------------
std::optional<RaycastHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                LayerMask mask, TriggerQuery triggers) const {
  const float length = glm::length(direction);
  if (length <= 0 || !(maxDistance > 0)) return std::nullopt;
  return Linecast(origin, origin + direction / length * std::min(maxDistance, kMaxRayDistance), mask, triggers);
}

namespace {
/// Up to this many colliders on a query's layers are tested one by one rather than through the tree.
constexpr std::size_t kFewColliders = 16;
}  // namespace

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

bool PhysicsWorld::TriggerPair(const btCollisionObject* a, const btCollisionObject* b) {
  Collider* ca = a->getUserIndex() == kColliderTag ? static_cast<Collider*>(a->getUserPointer()) : nullptr;
  Collider* cb = b->getUserIndex() == kColliderTag ? static_cast<Collider*>(b->getUserPointer()) : nullptr;
  const bool aTrigger = ca && ca->isTrigger_;
  if (!aTrigger && !(cb && cb->isTrigger_)) return false;
  Collider& trigger = aTrigger ? *ca : *cb;
  Collider* other = aTrigger ? cb : ca;
  const btCollisionObject* otherObject = aTrigger ? b : a;
  const btTransform& place = trigger.object_->getWorldTransform();
  if (other) {
    if (other->body_ && other->body_ == trigger.body_) return true;  // parts of one body never meet
    if (shapes::Overlap(*trigger.shape_, place, *other->shape_, otherObject->getWorldTransform()))
      contacts_.Touch(trigger, *other, true);
    return true;
  }
  const Rigidbody& body = *static_cast<const Rigidbody*>(otherObject->getUserPointer());
  if (&body == trigger.body_) return true;
  for (int i = 0; i < static_cast<int>(body.parts_.size()); ++i) {
    Collider& part = *body.parts_[i];
    const btTransform partPlace = body.PartPlace(i);
    if (shapes::Overlap(*trigger.shape_, place, *part.shape_, partPlace)) contacts_.Touch(trigger, part, true);
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Membership
// ---------------------------------------------------------------------------------------------
void PhysicsWorld::AddCollider(Collider& c) {
  changed_ = true;
  c.world_ = this;
  c.serial_ = nextSerial_++;
  c.pairs_.reserve(kPairsAhead);
  colliders_.push_back(&c);
  if (LayerBit(c.gameObject().Layer())) {
    byLayer_[static_cast<std::size_t>(c.gameObject().Layer())].push_back(&c);
    ++layerRevision_[static_cast<std::size_t>(c.gameObject().Layer())];
  }
  Attach(c);
}

void PhysicsWorld::RemoveCollider(Collider& c, bool report) {
  changed_ = true;
  Detach(c);
  auto it = std::find(colliders_.begin(), colliders_.end(), &c);
  if (it != colliders_.end()) colliders_.erase(it);
  if (LayerBit(c.gameObject().Layer())) {
    std::erase(byLayer_[static_cast<std::size_t>(c.gameObject().Layer())], &c);
    ++layerRevision_[static_cast<std::size_t>(c.gameObject().Layer())];
  }
  c.world_ = nullptr;
  // Out of the world first, so a callback's query no longer sees it.
  contacts_.Remove(c, report);
}

void PhysicsWorld::RebuildCollider(Collider& c, bool keepContacts) {
  if (keepContacts) {
    Detach(c);
    Attach(c);
  } else {
    RemoveCollider(c, true);
    AddCollider(c);
  }
}

Rigidbody* PhysicsWorld::FindBody(const Collider& c) const {
  for (const GameObject* o = &c.gameObject(); o;) {
    if (auto* b = o->GetComponent<Rigidbody>(); b && b->world_ == this) return b;
    const Transform* parent = o->transform().Parent();
    o = parent ? &parent->gameObject() : nullptr;
  }
  return nullptr;
}

void PhysicsWorld::Attach(Collider& c) {
  changed_ = true;
  Transform& t = c.transform();
  c.shapeScale_ = t.LossyScale();
  c.shape_ = c.MakeShape(c.shapeScale_);
  c.syncedVersion_ = t.Version();
  Rigidbody* body = FindBody(c);
  c.body_ = body;
  if (body && !c.isTrigger_) {
    Vec3 position = c.center_ * c.shapeScale_;
    Quat rotation(1, 0, 0, 0);
    if (&c.gameObject() != &body->gameObject()) {
      const Quat inv = glm::inverse(body->transform().Rotation());
      rotation = glm::normalize(inv * t.Rotation());
      position = inv * (t.Position() - body->transform().Position()) + rotation * position;
    }
    c.part_ = body->compound_->getNumChildShapes();
    body->compound_->addChildShape(ToBt(position, rotation), c.shape_.get());
    body->parts_.push_back(&c);
    ChooseShape(*body);
    return;
  }
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(c.shape_.get());
  object->setUserPointer(&c);
  object->setUserIndex(kColliderTag);
  int flags = object->getCollisionFlags();
  if (c.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (body) flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
  object->setCollisionFlags(flags);
  c.object_ = std::move(object);
  PlaceStandalone(c);
  if (body) {
    bt_->world.addCollisionObject(c.object_.get(), kBodyGroup, kStaticGroup | kBodyGroup);
    c.object_->forceActivationState(DISABLE_DEACTIVATION);
    body->triggers_.push_back(&c);
  } else {
    bt_->world.addCollisionObject(c.object_.get(), kStaticGroup, kBodyGroup);
    c.object_->forceActivationState(ISLAND_SLEEPING);
    bt_->world.updateSingleAabb(c.object_.get());
    WakeBodiesTouching(*c.object_);  // a sleeping body it overlaps must be pushed out
  }
}

void PhysicsWorld::Detach(Collider& c) {
  changed_ = true;
  if (c.object_) {
    if (!c.body_) WakeBodiesTouching(*c.object_);  // what rested on it may fall
    bt_->world.removeCollisionObject(c.object_.get());
    c.object_.reset();
    if (c.body_) {
      auto& list = c.body_->triggers_;
      list.erase(std::find(list.begin(), list.end(), &c));
    }
  } else if (c.body_ && c.part_ >= 0) {
    Rigidbody& b = *c.body_;
    const int part = c.part_;
    // Bullet fills the hole with the last child; mirror that in the part list.
    b.compound_->removeChildShapeByIndex(part);
    b.compound_->recalculateLocalAabb();
    b.parts_[part] = b.parts_.back();
    b.parts_.pop_back();
    if (part < static_cast<int>(b.parts_.size())) b.parts_[part]->part_ = part;
    ChooseShape(b);
  }
  c.shape_.reset();
  c.body_ = nullptr;
  c.part_ = -1;
}

void PhysicsWorld::PlaceStandalone(Collider& c) {
  const Transform& t = c.transform();
  btTransform base;
  if (c.body_ && &c.body_->gameObject() == &c.gameObject())
    base = c.body_->ObjectPose();  // includes a MovePosition not yet in the transform
  else
    base = ToBt(t.Position(), t.Rotation());
  const btTransform pose = base * btTransform(btQuaternion::getIdentity(), ToBt(c.center_ * c.shapeScale_));
  c.object_->setWorldTransform(pose);
  c.object_->setInterpolationWorldTransform(pose);
  // Sleeping static objects are skipped by the world's own bounds update. A sleeping body where the
  // collider was or now is wakes, to be pushed or to fall.
  if (!c.body_ && c.object_->getBroadphaseHandle()) {
    WakeBodiesTouching(*c.object_);
    bt_->world.updateSingleAabb(c.object_.get());
    WakeBodiesTouching(*c.object_);
  }
}

void PhysicsWorld::AddBody(Rigidbody& b) {
  changed_ = true;
  b.world_ = this;
  bodies_.push_back(&b);
  b.compound_ = std::make_unique<btCompoundShape>();
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.compound_.get());
  b.body_ = std::make_unique<btRigidBody>(info);
  b.body_->setUserPointer(&b);
  b.body_->setUserIndex(kBodyTag);
  const Transform& t = b.transform();
  const btTransform pose = ToBt(t.Position(), t.Rotation());
  b.body_->setWorldTransform(pose);
  b.body_->setInterpolationWorldTransform(pose);
  b.syncedVersion_ = t.Version();
  ConfigureBody(b);
  b.body_->setLinearVelocity(ToBt(b.velocity_));
  b.body_->setAngularVelocity(ToBt(b.angularVelocity_));
  // Colliders already in the world below this object now move with it.
  scratch_.clear();
  b.gameObject().GetComponentsInChildren(scratch_);
  for (Collider* c : scratch_) {
    if (c->world_ != this || c->body_ == &b || FindBody(*c) != &b) continue;
    Detach(*c);
    Attach(*c);
  }
}

void PhysicsWorld::RemoveBody(Rigidbody& b) {
  changed_ = true;
  scratch_.assign(b.parts_.begin(), b.parts_.end());
  scratch_.insert(scratch_.end(), b.triggers_.begin(), b.triggers_.end());
  for (Collider* c : scratch_) Detach(*c);
  b.velocity_ = FromBt(b.body_->getLinearVelocity());
  b.angularVelocity_ = FromBt(b.body_->getAngularVelocity());
  bt_->world.removeRigidBody(b.body_.get());
  b.body_.reset();
  b.compound_.reset();
  b.shapeOffsetPosition_ = Vec3(0);
  b.shapeOffsetRotation_ = Quat(1, 0, 0, 0);
  b.world_ = nullptr;
  bodies_.erase(std::find(bodies_.begin(), bodies_.end(), &b));
  // Its colliders stay in the world: with an ancestor's body, or static. Their contacts go on.
  for (Collider* c : scratch_) Attach(*c);
}

void PhysicsWorld::ConfigureBody(Rigidbody& b) {
  changed_ = true;
  btRigidBody& body = *b.body_;
  if (body.isInWorld()) bt_->world.removeRigidBody(&body);
  int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (b.isKinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  UpdateMass(b);
  if (b.useGravity_ && !b.isKinematic_) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(ToBt(gravity_));
  } else {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
  body.setDamping(Damping(b.drag_, fixedDeltaTime_), Damping(b.angularDrag_, fixedDeltaTime_));
  const RigidbodyConstraints& k = b.constraints_;
  body.setLinearFactor(btVector3(!k.freezePositionX, !k.freezePositionY, !k.freezePositionZ));
  body.setAngularFactor(btVector3(!k.freezeRotationX, !k.freezeRotationY, !k.freezeRotationZ));
  const bool turns = !(k.freezeRotationX && k.freezeRotationY && k.freezeRotationZ);
  b.fixedExtents_ = b.isKinematic_ || turns ? 0
                                            : static_cast<uint8_t>(k.freezePositionX | k.freezePositionY << 1 |
                                                                   k.freezePositionZ << 2);
  if (b.isKinematic_) {
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
  }
  bt_->world.addRigidBody(&body, kBodyGroup, kStaticGroup | kBodyGroup);
  // A body that has been still for a while sleeps: Bullet leaves it (and what only it could move)
  // alone until something wakes it. Only a body at rest to the eye counts as still, so sleeping stops
  // nothing that moves; trigger pairs are tested for sleeping bodies too (TriggerPair runs for every
  // pair), so their stays go on.
  body.setSleepingThresholds(kSleepSpeed, kSleepTurnRate);
  Wake(b);
}

void PhysicsWorld::UpdateMass(Rigidbody& b) {
  btRigidBody& body = *b.body_;
  btCompoundShape& shape = *b.compound_;
  if (b.isKinematic_) {
    body.setMassProps(0, btVector3(0, 0, 0));
    // setMassProps marks a massless body static; ours is kinematic and must stay in the moving set.
    body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
  } else {
    const btScalar mass = std::max(b.mass_, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (shape.getNumChildShapes() > 0)
      body.getCollisionShape()->calculateLocalInertia(mass, inertia);
    else
      inertia.setValue(mass * 0.1, mass * 0.1, mass * 0.1);  // a solid ball of radius 0.5
    body.setMassProps(mass, inertia);
  }
  body.updateInertiaTensor();
  // Continuous modes sweep a sphere a little smaller than the body's thinnest extent.
  if (b.detectionMode_ == CollisionDetectionMode::Discrete || shape.getNumChildShapes() == 0) {
    body.setCcdMotionThreshold(0);
    body.setCcdSweptSphereRadius(0);
  } else {
    btVector3 lo, hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * 0.5;
    const btScalar thinnest = std::min({half.x(), half.y(), half.z()});
    body.setCcdMotionThreshold(thinnest * 0.5);
    body.setCcdSweptSphereRadius(thinnest * 0.8);
  }
}

void PhysicsWorld::ChooseShape(Rigidbody& b) {
  btRigidBody& body = *b.body_;
  const btTransform pose = b.ObjectPose();
  btCompoundShape& compound = *b.compound_;
  if (compound.getNumChildShapes() == 1) {
    const btTransform& offset = compound.getChildTransform(0);
    b.shapeOffsetPosition_ = FromBt(offset.getOrigin());
    b.shapeOffsetRotation_ = FromBt(offset.getRotation());
    body.setCollisionShape(compound.getChildShape(0));
  } else {
    b.shapeOffsetPosition_ = Vec3(0);
    b.shapeOffsetRotation_ = Quat(1, 0, 0, 0);
    body.setCollisionShape(&compound);
  }
  b.SetObjectPose(pose, true);
  UpdateMass(b);
  RefreshBody(b);
}

void PhysicsWorld::RefreshBody(Rigidbody& b) {
  btRigidBody& body = *b.body_;
  Wake(b);  // its shape changed
  if (!body.getBroadphaseHandle()) return;
  // Cached contact algorithms know the old children by index: drop them, the next step rebuilds.
  bt_->world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(body.getBroadphaseHandle(), &bt_->dispatcher);
  bt_->world.updateSingleAabb(&body);
}

}  // namespace platform
