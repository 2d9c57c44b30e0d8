/*
 * Writes the private fields of dormant objects directly, so a subtree can be put together without
 * running hooks or activation. Placement and the mark that a transform moved are separate steps,
 * as are creating an object and linking it to a parent or a scene.
 */
#include "platform/scene/BuildAccess.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace platform {

GameObject* BuildAccess::NewObject(ObjectHost& host, std::string name) { return new GameObject(host, std::move(name)); }

Component* BuildAccess::AddComponent(GameObject& object, std::unique_ptr<Component> component, const TypeInfo* type) {
  return object.Attach(std::move(component), type, false);
}

void BuildAccess::SetActiveSelf(GameObject& object, bool active) { object.activeSelf_ = active; }

void BuildAccess::SetEnabled(Component& component, bool enabled) { component.enabled_ = enabled; }

void BuildAccess::SetLocalPlacement(Transform& t, const Vec3& position, const Quat& rotation, const Vec3& scale) {
  t.localPosition_ = position;
  t.localRotation_ = rotation;
  t.localScale_ = scale;
}

void BuildAccess::MarkMoved(Transform& t) { t.MarkDirty(); }

void BuildAccess::AddChild(Transform& parent, Transform& child) {
  // No earlier parent or root list is touched here, so the child must not be linked anywhere else
  // yet.
  child.parent_ = &parent;
  parent.children_.push_back(&child);
  child.gameObject().AdoptScene(parent.gameObject().scene_);
}

void BuildAccess::AddRoot(Scene& scene, GameObject& root) {
  scene.AddRoot(&root);
  root.AdoptScene(&scene);
}

void BuildAccess::MarkPrototype(GameObject& root) { root.prototype_ = true; }

}  // namespace platform
