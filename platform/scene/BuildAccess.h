#pragma once

#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ObjectHost.h"
#include "platform/scene/Scene.h"

namespace platform {

struct TypeInfo;

/// What the builders of objects (the scene loader, instantiate, the asset database) may write while
/// an object is dormant: no hook runs, so the caller makes the finished object live (or keeps it a
/// prototype). Nothing else in the object model is open to them.
class BuildAccess {
 public:
  /// A new object with only its transform, in no scene.
  static GameObject* NewObject(ObjectHost& host, std::string name) { return new GameObject(host, std::move(name)); }
  /// Appends a component of the registered `type`; no hook runs.
  static Component* AddComponent(GameObject& object, std::unique_ptr<Component> component, const TypeInfo* type) {
    return object.Attach(std::move(component), type, false);
  }
  static void SetActiveSelf(GameObject& object, bool active) { object.activeSelf_ = active; }
  static void SetEnabled(Component& component, bool enabled) { component.enabled_ = enabled; }
  /// The local placement as given (not normalised) and without marking it moved: `MarkMoved` once the
  /// subtree is complete.
  static void SetLocalPlacement(Transform& transform, const Vec3& position, const Quat& rotation, const Vec3& scale) {
    transform.localPosition_ = position;
    transform.localRotation_ = rotation;
    transform.localScale_ = scale;
  }
  /// Marks the transform and its subtree as moved (world values recomputed, version bumped).
  static void MarkMoved(Transform& transform) { transform.MarkDirty(); }
  /// Appends `child`, a root of no scene, to `parent`'s children; the child's subtree joins the
  /// parent's scene.
  static void AddChild(Transform& parent, Transform& child) {
    child.parent_ = &parent;
    parent.children_.push_back(&child);
    child.gameObject().AdoptScene(parent.gameObject().scene_);
  }
  /// Makes `root` a root object of `scene`, with its subtree.
  static void AddRoot(Scene& scene, GameObject& root) {
    scene.AddRoot(&root);
    root.AdoptScene(&scene);
  }
  /// A template prototype: never live, only copied.
  static void MarkPrototype(GameObject& root) { root.prototype_ = true; }

  // Trees kept for reuse (SpareCopies).
  /// `root` is a copy of the template `prototype`.
  static void SetOrigin(GameObject& root, const GameObject& prototype) {
    root.origin_ = &prototype;
    root.originId_ = prototype.Id();
  }
  /// The template `root` was copied from, or null when there is none or it is gone.
  static const GameObject* Origin(const GameObject& root) {
    return root.origin_ && ObjectTable::IsAlive(root.originId_) ? root.origin_ : nullptr;
  }
  /// The subtree of a destroyed root leaves every lookup and count and takes new identities; its
  /// components (but the transforms) are still the old ones, for the caller to make anew.
  static void Retire(GameObject& root) {
    root.Retire();
    root.transform().parent_ = nullptr;
  }
  /// A retired object counts again; its transform is listed again (its other components come back
  /// through Reattach).
  static void Readmit(GameObject& object) {
    ++object.host_->objectCount_;
    object.host_->ComponentAdded(object.transform());
  }
  /// A component made anew in place on `object` takes its place there again, as `type`.
  static void Reattach(GameObject& object, Component& component, const TypeInfo* type) {
    component.gameObject_ = &object;
    component.type_ = type;
    object.host_->ComponentAdded(component);
  }
  /// A retired tree is deleted: it counts again just before, as its objects' destructors uncount it.
  static void DeleteRetired(GameObject* root) {
    Recount(*root);
    delete root;
  }

 private:
  static void Recount(GameObject& object) {
    ++object.host_->objectCount_;
    for (Transform* child : object.transform().Children()) Recount(child->gameObject());
  }
};

}  // namespace platform
