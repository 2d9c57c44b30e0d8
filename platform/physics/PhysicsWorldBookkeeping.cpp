#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/BulletHeap.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorldBullet.h"
#include "platform/scene/GameObject.h"

// Which colliders and bodies the world holds: adding, removing and rebuilding them, a collider's
// place in its body's compound or in a collision object of its own, the lists by layer, and the room
// made ahead when a scene goes live.

namespace platform {

using bullet::FromBt;
using bullet::kBodyGroup;
using bullet::kBodyTag;
using bullet::kColliderTag;
using bullet::kStaticGroup;
using bullet::ToBt;

namespace {

// A zone meets a few carriers at once: room for their pairs in each collider before play.
constexpr std::size_t kPairsAhead = 8;

// A body slower than this (units and radians per second) for Bullet's two seconds falls asleep.
constexpr btScalar kSleepSpeed = 1e-3f;
constexpr btScalar kSleepTurnRate = 1e-3f;

// Our drag slows a body by 1 / (1 + drag * dt) per step; Bullet's damping keeps (1 - d)^dt.
btScalar Damping(float drag, float dt) {
  if (drag <= 0 || dt <= 0) return 0;
  return std::clamp<btScalar>(1 - std::pow(1 + drag * dt, -1 / dt), 0, 1);
}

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
