#include "platform/physics/Collider.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include "platform/engine/Engine.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

namespace {
// Bullet misbehaves with degenerate shapes: a collider never gets thinner than this.
constexpr float kMinExtent = 1e-4f;
}  // namespace

Collider::Collider() = default;

Collider::~Collider() {
  // A destructor cannot report: the derived parts are already gone. Disable runs first in every
  // ordinary destruction, so this only catches objects deleted without their hooks.
  if (world_) world_->RemoveCollider(*this, false);
}

void Collider::OnEnable() {
  engine().Physics().AddCollider(*this);
}

void Collider::OnDisable() {
  if (world_) world_->RemoveCollider(*this, true);
}

void Collider::SetTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  // A trigger and a solid collider are different contacts: the old ones end, new ones begin.
  if (world_) world_->RebuildCollider(*this, false);
}

void Collider::SetCenter(const Vec3& center) {
  center_ = center;
  ShapeChanged();
}

void Collider::ShapeChanged() {
  if (world_) world_->RebuildCollider(*this, true);
}

void BoxCollider::SetSize(const Vec3& size) {
  size_ = size;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const Vec3& scale) const {
  const Vec3 half = glm::max(glm::abs(size_ * scale) * 0.5f, Vec3(kMinExtent));
  auto box = std::make_unique<btBoxShape>(bullet::ToBt(half));
  // Bullet keeps the margin inside the box; a thin box needs a thin margin.
  const float smallest = std::min({half.x, half.y, half.z});
  box->setMargin(std::min(0.04f, smallest * 0.25f));
  return box;
}

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const Vec3& scale) const {
  const Vec3 s = glm::abs(scale);
  return std::make_unique<btSphereShape>(std::max(radius_ * std::max({s.x, s.y, s.z}), kMinExtent));
}

void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleDirection direction) {
  direction_ = direction;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const Vec3& scale) const {
  const Vec3 s = glm::abs(scale);
  const int axis = static_cast<int>(direction_);
  const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  const float radius = std::max(radius_ * across, kMinExtent);
  // Our height runs end to end; Bullet's is the distance between the two cap centres.
  const float between = std::max(height_ * s[axis] - 2 * radius, 0.0f);
  switch (direction_) {
    case CapsuleDirection::X: return std::make_unique<btCapsuleShapeX>(radius, between);
    case CapsuleDirection::Z: return std::make_unique<btCapsuleShapeZ>(radius, between);
    default: return std::make_unique<btCapsuleShape>(radius, between);
  }
}

}  // namespace platform
