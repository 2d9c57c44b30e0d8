/*
 * Keeps each object's world placement as a cache derived from its local values and its parent's
 * cache. A change of local values or parent bumps the version of the object and its whole subtree
 * at once, while matrices are recomputed only when a getter asks, climbing through the parents
 * that are stale. World setters convert into the parent's space and then use the local setters.
 * Reparenting also moves the object between its scene's root list and a parent's child list.
 */
#include "platform/scene/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace platform {

void Transform::MarkChildrenDirty() {
  for (Transform* c : children_) c->MarkDirty();
}

void Transform::Refresh() const {
  // The two versions start out different, so a new transform computes its matrix on the first
  // read.
  if (worldVersion_ == version_) return;
  // Applied to a point from right to left: with scale 2 and position (5,0,0), local (1,0,0)
  // becomes (2,0,0), then (7,0,0).
  Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(Mat4(1), localScale_);
  if (parent_) {
    world_ = parent_->LocalToWorld() * local;
    // Rotation is carried beside the matrix, where scale would be mixed in; normalising stops
    // rounding errors growing down a deep hierarchy.
    worldRotation_ = glm::normalize(parent_->Rotation() * localRotation_);
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
  }
  worldVersion_ = version_;
}

const Mat4& Transform::LocalToWorld() const {
  Refresh();
  return world_;
}
// Inverted anew on each call, and meaningful only while no scale on the way to the root is zero.
Mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

Vec3 Transform::Position() const { return Vec3(LocalToWorld()[3]); }
// Needs a parent; SetPosition handles roots itself.
void Transform::SetPositionUnderParent(const Vec3& world) {
  SetLocalPosition(Vec3(parent_->WorldToLocal() * Vec4(world, 1)));
}

Quat Transform::Rotation() const {
  Refresh();
  return worldRotation_;
}
void Transform::SetRotation(const Quat& world) {
  SetLocalRotation(parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * world) : world);
}
void Transform::SetLocalRotation(const Quat& local) {
  localRotation_ = glm::normalize(local);
  MarkDirty();
}

Vec3 Transform::EulerAngles() const { return math::ToEuler(Rotation()); }
void Transform::SetEulerAngles(const Vec3& degrees) { SetRotation(math::Euler(degrees)); }
Vec3 Transform::LocalEulerAngles() const { return math::ToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(math::Euler(degrees)); }

void Transform::SetLocalScale(const Vec3& scale) {
  localScale_ = scale;
  MarkDirty();
}
Vec3 Transform::LossyScale() const { return parent_ ? parent_->LossyScale() * localScale_ : localScale_; }

Vec3 Transform::Forward() const { return Rotation() * math::kForward; }
Vec3 Transform::Right() const { return Rotation() * math::kRight; }
Vec3 Transform::Up() const { return Rotation() * math::kUp; }

void Transform::LookAt(const Vec3& worldPoint, const Vec3& up) {
  const Vec3 dir = worldPoint - Position();
  // A point at the object's own position gives no direction, so the rotation is left as it was.
  if (glm::length(dir) > 1e-6f) SetRotation(math::LookRotation(dir, up));
}

Vec3 Transform::TransformPoint(const Vec3& local) const { return Vec3(LocalToWorld() * Vec4(local, 1)); }
Vec3 Transform::InverseTransformPoint(const Vec3& world) const { return Vec3(WorldToLocal() * Vec4(world, 1)); }
Vec3 Transform::TransformDirection(const Vec3& local) const { return Rotation() * local; }
Vec3 Transform::InverseTransformDirection(const Vec3& world) const { return glm::inverse(Rotation()) * world; }

Transform* Transform::FindChild(std::string_view name) const {
  for (Transform* c : children_)
    if (c->gameObject().Name() == name) return c;
  return nullptr;
}

// The walk starts at this transform, so it counts as a child of itself; SetParent relies on that
// to refuse self-parenting.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

int Transform::SiblingIndex() const {
  if (!parent_) {
    const Scene* scene = gameObject().GetScene();
    if (!scene) return 0;
    const auto& roots = scene->RootObjects();
    return static_cast<int>(std::find(roots.begin(), roots.end(), &gameObject()) - roots.begin());
  }
  const auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
  // World values must be read before the links change, since they derive from the old parent.
  const Vec3 worldPos = Position();
  const Quat worldRot = Rotation();
  const Vec3 worldScale = LossyScale();

  GameObject& self = gameObject();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  } else if (self.scene_) {
    self.scene_->RemoveRoot(&self);
  }
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
    self.scene_ = parent_->gameObject().scene_;
  } else if (self.scene_ || self.engine_) {
    // Unparented objects stay in their scene as roots.
    if (self.scene_) self.scene_->AddRoot(&self);
  }
  self.AdoptScene(self.scene_);

  if (keepWorld) {
    // Fields are written directly because the single MarkDirty below covers them all.
    localPosition_ = parent_ ? Vec3(parent_->WorldToLocal() * Vec4(worldPos, 1)) : worldPos;
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * worldRot) : worldRot;
    const Vec3 parentScale = parent_ ? parent_->LossyScale() : Vec3(1);
    // Dividing by the magnitude and then applying the sign keeps mirroring: world 6 under parent
    // -2 gives -3. A zero parent scale gives 0 instead of infinity.
    localScale_ = worldScale / glm::max(glm::abs(parentScale), Vec3(1e-9f)) * glm::sign(parentScale);
  }
  // Needed even when local values stay, because the new parent alone changes the world placement
  // of the subtree.
  MarkDirty();
  self.RefreshActive(parent_ ? parent_->gameObject().ActiveInHierarchy() : true);
}

}  // namespace platform
