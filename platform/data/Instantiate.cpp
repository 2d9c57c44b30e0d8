/*
 * Copies an object subtree in two passes that share the clone map. The first pass creates every
 * object and registered component and records original to copy. The second copies the fields once
 * the map is complete, so a reference to an object later in the tree is still remapped. The root
 * is placed and linked last.
 */
#include "platform/data/Instantiate.h"

#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/BuildAccess.h"
#include "platform/scene/Scene.h"

namespace platform {

GameObject* Cloner::Copy(const GameObject& original, Transform* parent, const Vec3* position, const Quat* rotation,
                         Scene* scene) {
  // Entries left from an earlier copy would send references to that copy's objects.
  clones_.clear();
  GameObject* root = CopyTree(original);
  CopyFields(original);

  Transform& t = root->transform();
  const Transform& from = original.transform();
  BuildAccess::SetLocalPlacement(t, position ? *position : from.LocalPosition(),
                                 rotation ? *rotation : from.LocalRotation(), from.LocalScale());
  // A given position is a plain local value for a root; under a parent it is applied again after
  // linking, since SetPosition needs the parent in place.
  if (parent) {
    BuildAccess::AddChild(*parent, t);
    if (position) t.SetPosition(*position);
    if (rotation) t.SetRotation(*rotation);
  } else {
    BuildAccess::AddRoot(*scene, *root);
  }
  BuildAccess::MarkMoved(t);
  return root;
}

GameObject* Cloner::CopyDormant(const GameObject& original) {
  clones_.clear();
  GameObject* root = CopyTree(original);
  CopyFields(original);
  const Transform& from = original.transform();
  BuildAccess::SetLocalPlacement(root->transform(), from.LocalPosition(), from.LocalRotation(), from.LocalScale());
  BuildAccess::MarkMoved(root->transform());
  return root;
}

GameObject* Cloner::CopyTree(const GameObject& original) {
  GameObject* copy = BuildAccess::NewObject(host_, original.Name());
  clones_[&original] = copy;
  clones_[&original.transform()] = &copy->transform();
  BuildAccess::SetActiveSelf(*copy, original.ActiveSelf());
  copy->SetLayer(original.Layer());
  const auto& components = original.Components();
  // Entry 0 is skipped: the transform comes with NewObject and is mapped above.
  for (std::size_t i = 1; i < components.size(); ++i) {
    const Component& c = *components[i];
    const TypeInfo* type = c.Type();
    if (!type) {
      Log::Warning("instantiate: a component of \"" + original.Name() + "\" is not registered and is not copied");
      continue;
    }
    auto made = type->create();
    auto* component = static_cast<Component*>(made.release());
    BuildAccess::SetEnabled(*component, c.Enabled());
    BuildAccess::AddComponent(*copy, std::unique_ptr<Component>(component), type);
    clones_[&c] = component;
  }
  // Children get their local placement here; the topmost object's is left to the caller.
  for (Transform* child : original.transform().Children()) {
    GameObject* childCopy = CopyTree(child->gameObject());
    BuildAccess::SetLocalPlacement(childCopy->transform(), child->LocalPosition(), child->LocalRotation(),
                                   child->LocalScale());
    BuildAccess::AddChild(copy->transform(), childCopy->transform());
  }
  return copy;
}

void Cloner::CopyFields(const GameObject& original) {
  const auto& components = original.Components();
  for (std::size_t i = 1; i < components.size(); ++i) {
    const Component& c = *components[i];
    auto it = clones_.find(&c);
    // Components without a registered type have no entry, which also keeps the null Type() from
    // being used below.
    if (it == clones_.end()) continue;
    c.Type()->copy(c, *it->second, clones_);
  }
  for (Transform* child : original.transform().Children()) CopyFields(child->gameObject());
}

}  // namespace platform
