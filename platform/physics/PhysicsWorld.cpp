#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/BulletHeap.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorldBullet.h"
#include "platform/physics/ShapeQueries.h"
#include "platform/scene/GameObject.h"

// The world and its fixed step: transforms pushed in, Bullet's step, bodies pulled back, contacts
// gathered and reported. Which colliders and bodies it holds is PhysicsWorldBookkeeping.cpp; the
// casts are PhysicsWorldCasts.cpp.

namespace platform {

using bullet::FromBt;
using bullet::kBodyGroup;
using bullet::kBodyTag;
using bullet::kColliderTag;
using bullet::kStaticGroup;
using bullet::ToBt;

namespace {

bool IsDynamic(const Collider& c) {
  const Rigidbody* b = c.AttachedRigidbody();
  return b && !b->IsKinematic();
}

}  // namespace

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

}  // namespace platform
