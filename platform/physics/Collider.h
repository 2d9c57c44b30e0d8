#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Range.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Component.h"

class btCollisionShape;
class btCollisionObject;

namespace platform {

class PhysicsWorld;
class Rigidbody;

/// Base of the box, sphere and capsule colliders. A collider takes part in physics while it is
/// enabled and its object is active. It moves with the nearest enabled Rigidbody on its object or
/// an ancestor; without one it is static, and a transform written by code moves it in place.
/// Its layer is its object's layer. Contacts are reported to the components of its own object.
class Collider : public Component {
 public:
  ~Collider() override;

  /// A trigger reports overlaps (enter, stay, exit) and never pushes anything.
  bool IsTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  /// Centre of the shape in the object's local space (scaled with the object).
  const Vec3& Center() const { return center_; }
  void SetCenter(const Vec3& center);

  /// The body this collider moves with, or null while static or outside the world.
  Rigidbody* AttachedRigidbody() const { return body_; }
  /// Enabled on an active object in an engine that has a physics world.
  bool InWorld() const { return world_ != nullptr; }

  template <class V>
  void Fields(V& v) {
    v("isTrigger", isTrigger_);
    v("center", center_);
  }

  void OnEnable() final;
  void OnDisable() final;

 protected:
  Collider();
  /// The shape at a world scale, centred on the origin.
  virtual std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale) const = 0;
  /// Derived setters call this after changing a dimension.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  friend class ContactTracker;

  bool isTrigger_ = false;
  Vec3 center_{0};

  // Physics-world state, owned by PhysicsWorld while the collider is in it.
  PhysicsWorld* world_ = nullptr;
  Rigidbody* body_ = nullptr;
  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btCollisionObject> object_;  // own object when static or a trigger; else a part of body_
  int part_ = -1;                              // child index in body_'s compound shape
  uint32_t serial_ = 0;                        // order of entry into the world
  uint32_t syncedVersion_ = 0;
  Vec3 shapeScale_{1};
  std::vector<uint32_t> pairs_;  // contact pairs it takes part in
};

/// A box of `size` (local units) around the centre.
class BoxCollider final : public Collider {
 public:
  const Vec3& Size() const { return size_; }
  void SetSize(const Vec3& size);

  template <class V>
  void Fields(V& v) {
    Collider::Fields(v);
    v("size", size_, Range{0, 10000});
  }

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale) const override;

 private:
  Vec3 size_{1};
};

/// A sphere; its radius scales with the largest axis of the object's scale.
class SphereCollider final : public Collider {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float radius);

  template <class V>
  void Fields(V& v) {
    Collider::Fields(v);
    v("radius", radius_, Range{0, 10000});
  }

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale) const override;

 private:
  float radius_ = 0.5f;
};

/// A capsule whose `height` (end to end, caps included) runs along `direction`. A height below
/// twice the radius gives a sphere.
class CapsuleCollider final : public Collider {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float radius);
  float Height() const { return height_; }
  void SetHeight(float height);
  CapsuleDirection Direction() const { return direction_; }
  void SetDirection(CapsuleDirection direction);

  template <class V>
  void Fields(V& v) {
    Collider::Fields(v);
    v("radius", radius_, Range{0, 10000});
    v("height", height_, Range{0, 10000});
    v("direction", direction_);
  }

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2;
  CapsuleDirection direction_ = CapsuleDirection::Y;
};

}  // namespace platform
