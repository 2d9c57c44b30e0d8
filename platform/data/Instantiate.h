#pragma once

#include "platform/core/Math.h"
#include "platform/data/FieldCopier.h"

namespace platform {

class Engine;
class GameObject;
class Transform;

/// Deep-copies an object subtree: objects, transforms and every registered component's serialised
/// fields. References inside the subtree are remapped to the copies; references outside stay. The copy
/// goes live (creation and enable hooks) only once it is complete.
class Cloner {
 public:
  explicit Cloner(Engine& engine) : engine_(engine) {}

  GameObject* Copy(const GameObject& original, Transform* parent, const Vec3* position, const Quat* rotation);
  /// A copy that belongs to no scene and runs no hook, for the data loader to place.
  GameObject* CopyDormant(const GameObject& original);

 private:
  GameObject* CopyTree(const GameObject& original);
  void CopyFields(const GameObject& original);

  Engine& engine_;
  CloneMap clones_;
};

}  // namespace platform
