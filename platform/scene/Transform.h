#pragma once

#include <algorithm>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace platform {

/// Placement of a scene object in its parent's space. Every object has exactly one, created with it.
/// World values are cached and refreshed lazily when the object or an ancestor moves.
///
/// Aligned to a cache line so that what a move reads and writes (parent, local position, version,
/// children) shares one line: a tween moving thousands of objects touches one line of each.
class alignas(64) Transform final : public Component {
 public:
  Vec3 Position() const;
  void SetPosition(const Vec3& world) {
    if (parent_)
      SetPositionUnderParent(world);
    else
      SetLocalPosition(world);
  }
  const Vec3& LocalPosition() const { return localPosition_; }
  void SetLocalPosition(const Vec3& local) {
    localPosition_ = local;
    MarkDirty();
  }

  Quat Rotation() const;
  void SetRotation(const Quat& world);
  const Quat& LocalRotation() const { return localRotation_; }
  void SetLocalRotation(const Quat& local);

  /// Euler angles in degrees, each in [0, 360).
  Vec3 EulerAngles() const;
  void SetEulerAngles(const Vec3& degrees);
  Vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const Vec3& degrees);

  const Vec3& LocalScale() const { return localScale_; }
  void SetLocalScale(const Vec3& scale);
  /// World scale, exact for unrotated hierarchies.
  Vec3 LossyScale() const;

  Vec3 Forward() const;
  Vec3 Right() const;
  Vec3 Up() const;

  /// Turns the forward axis towards a world point.
  void LookAt(const Vec3& worldPoint, const Vec3& up = math::kUp);

  Transform* Parent() const { return parent_; }
  /// With `keepWorld`, the world placement stays and the local values change; without, the local
  /// values stay. A null parent moves the object to the root of its scene.
  void SetParent(Transform* parent, bool keepWorld = true);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* Child(int index) const { return children_[index]; }
  const std::vector<Transform*>& Children() const { return children_; }
  /// Room for `count` children beyond those it has, so that parenting that many later allocates
  /// nothing (a stack's anchor, sized by its capacity).
  void ReserveChildren(int count) { children_.reserve(children_.size() + static_cast<std::size_t>(std::max(count, 0))); }
  /// A direct child by object name, or null.
  Transform* FindChild(std::string_view name) const;
  bool IsChildOf(const Transform& ancestor) const;
  int SiblingIndex() const;

  const Mat4& LocalToWorld() const;
  Mat4 WorldToLocal() const;
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const;
  Vec3 InverseTransformDirection(const Vec3& world) const;

  /// Bumped whenever this object's world placement may have changed; lets systems skip unchanged objects.
  uint32_t Version() const { return version_; }

  bool IsBehaviour() const override { return false; }

 private:
  friend class GameObject;
  friend class BuildAccess;
  void MarkDirty() {
    ++version_;
    if (!children_.empty()) MarkChildrenDirty();
  }
  void MarkChildrenDirty();
  void SetPositionUnderParent(const Vec3& world);
  void Refresh() const;

  // The line a move touches (the component's own fields fill the start of it).
  Transform* parent_ = nullptr;
  Vec3 localPosition_{0};
  uint32_t version_ = 0;
  std::vector<Transform*> children_;

  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1};
  // The world cache is current while it carries the version it was computed at.
  mutable uint32_t worldVersion_ = UINT32_MAX;
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable Mat4 world_{1};
};

}  // namespace platform
