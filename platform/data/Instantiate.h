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

  /// Whether `tree` has the shape of `original`: the same registered component types in the same
  /// order on every object, and as many children, all the way down.
  static bool SameShape(const GameObject& original, const GameObject& tree);
  /// Empties a destroyed root of that shape for reuse (Retire): every component but the transforms
  /// is made anew in its place, and the tree is out of every lookup under new identities.
  static void Empty(GameObject& root);
  /// Copy, made in an emptied tree of `original`'s shape instead of new objects: the same result.
  GameObject* Refill(const GameObject& original, GameObject& tree, Transform* parent, const Vec3* position,
                     const Quat* rotation, Scene* scene);

 private:
  GameObject* CopyTree(const GameObject& original);
  void RefillTree(const GameObject& original, GameObject& tree);
  void CopyFields(const GameObject& original);
  GameObject* Place(GameObject& root, const GameObject& original, Transform* parent, const Vec3* position,
                    const Quat* rotation, Scene* scene);

  ObjectHost& host_;
  CloneMap clones_;  // kept between copies, so it stops allocating once it has grown
};

}  // namespace platform
