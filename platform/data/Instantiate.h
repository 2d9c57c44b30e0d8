#pragma once

#include "platform/core/Math.h"
#include "platform/data/FieldCopier.h"

namespace platform {

class GameObject;
class ObjectHost;
class Scene;
class Transform;

/// Deep-copies an object subtree: objects, transforms and every registered component's serialised
/// fields. References inside the subtree are remapped to the copies; references outside stay. No hook
/// runs while it copies.
class Cloner {
 public:
  explicit Cloner(ObjectHost& host) : host_(host) {}

  /// A copy placed under `parent`, or without one as a root of `scene`. It goes live (creation and enable
  /// hooks) when the caller refreshes its activation.
  GameObject* Copy(const GameObject& original, Transform* parent, const Vec3* position, const Quat* rotation,
                   Scene* scene);
  /// A copy that belongs to no scene and runs no hook, for the data loader to place.
  GameObject* CopyDormant(const GameObject& original);

 private:
  GameObject* CopyTree(const GameObject& original);
  void CopyFields(const GameObject& original);

  ObjectHost& host_;
  CloneMap clones_;
};

}  // namespace platform
