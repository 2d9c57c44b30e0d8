/*
 * Copies an object tree in two passes. The first builds or refills the objects and components and
 * records each original with its counterpart in clones_; the second copies fields, by which time a
 * reference to something later in the tree can be remapped too. Copy and CopyDormant build new
 * objects, while Refill writes into an existing tree that must have passed SameShape and been
 * through Empty. The root's own placement is set last, by Place or CopyDormant.
 */
#include "platform/data/Instantiate.h"

#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/BuildAccess.h"
#include "platform/scene/Scene.h"

namespace platform {

namespace {

// The components a copy of `original` gets: the registered ones, in order, after the transform.
template <class F>
void ForEachCopiedComponent(const GameObject& original, F&& f) {
  const auto& components = original.Components();
  // Slot 0 holds the transform, which comes with its object and is never made from a type.
  for (std::size_t i = 1; i < components.size(); ++i)
    if (components[i]->Type()) f(*components[i]);
}

}  // namespace

GameObject* Cloner::Copy(const GameObject& original, Transform* parent, const Vec3* position, const Quat* rotation,
                         Scene* scene) {
  // Entries left from the previous copy could redirect references into that copy's objects.
  clones_.clear();
  GameObject* root = CopyTree(original);
  CopyFields(original);
  return Place(*root, original, parent, position, rotation, scene);
}

GameObject* Cloner::Refill(const GameObject& original, GameObject& tree, Transform* parent, const Vec3* position,
                           const Quat* rotation, Scene* scene) {
  clones_.clear();
  RefillTree(original, tree);
  CopyFields(original);
  return Place(tree, original, parent, position, rotation, scene);
}

GameObject* Cloner::Place(GameObject& root, const GameObject& original, Transform* parent, const Vec3* position,
                          const Quat* rotation, Scene* scene) {
  Transform& t = root.transform();
  const Transform& from = original.transform();
  // These values are final for a root. Under a parent, a given position or rotation is applied
  // again after AddChild, because the parent then takes part in the result.
  BuildAccess::SetLocalPlacement(t, position ? *position : from.LocalPosition(),
                                 rotation ? *rotation : from.LocalRotation(), from.LocalScale());
  if (parent) {
    BuildAccess::AddChild(*parent, t);
    if (position) t.SetPosition(*position);
    if (rotation) t.SetRotation(*rotation);
  } else {
    // Without a parent, `scene` must not be null.
    BuildAccess::AddRoot(*scene, root);
  }
  BuildAccess::MarkMoved(t);
  return &root;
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

// Leaves the placement of the object it returns to the caller: the recursion sets it for children,
// Place or CopyDormant for the top.
GameObject* Cloner::CopyTree(const GameObject& original) {
  GameObject* copy = BuildAccess::NewObject(host_, original.Name());
  clones_.Add(&original, copy);
  clones_.Add(&original.transform(), &copy->transform());
  BuildAccess::SetActiveSelf(*copy, original.ActiveSelf());
  copy->SetLayer(original.Layer());
  const auto& components = original.Components();
  for (std::size_t i = 1; i < components.size(); ++i) {
    const Component& c = *components[i];
    const TypeInfo* type = c.Type();
    // A skipped component gets no entry in clones_, so CopyFields passes over it and references to
    // it keep pointing at the original.
    if (!type) {
      Log::Warning("instantiate: a component of \"" + original.Name() + "\" is not registered and is not copied");
      continue;
    }
    auto made = type->create();
    auto* component = static_cast<Component*>(made.release());
    BuildAccess::SetEnabled(*component, c.Enabled());
    BuildAccess::AddComponent(*copy, std::unique_ptr<Component>(component), type);
    // The raw pointer is still needed here, after ownership has moved into the copy.
    clones_.Add(&c, component);
  }
  copy->transform().ReserveChildren(original.transform().ChildCount());
  for (Transform* child : original.transform().Children()) {
    GameObject* childCopy = CopyTree(child->gameObject());
    BuildAccess::SetLocalPlacement(childCopy->transform(), child->LocalPosition(), child->LocalRotation(),
                                   child->LocalScale());
    BuildAccess::AddChild(copy->transform(), childCopy->transform());
  }
  return copy;
}

bool Cloner::SameShape(const GameObject& original, const GameObject& tree) {
  const auto& components = tree.Components();
  std::size_t i = 1;
  bool same = true;
  // i ends at one plus the number of registered components. For a transform, A, an unregistered
  // component and B it ends at 3, so the tree must hold exactly the transform, A and B.
  ForEachCopiedComponent(original, [&](const Component& c) {
    same = same && i < components.size() && components[i]->Type() == c.Type();
    ++i;
  });
  if (!same || i != components.size()) return false;
  const auto& children = original.transform().Children();
  const auto& treeChildren = tree.transform().Children();
  if (children.size() != treeChildren.size()) return false;
  for (std::size_t k = 0; k < children.size(); ++k)
    if (!SameShape(children[k]->gameObject(), treeChildren[k]->gameObject())) return false;
  return true;
}

namespace {

void RenewComponents(GameObject& object) {
  const auto& components = object.Components();
  // Type() is used without a check, so each component after the transform must be registered, as
  // SameShape demands.
  for (std::size_t i = 1; i < components.size(); ++i) components[i]->Type()->renew(*components[i]);
  for (Transform* child : object.transform().Children()) RenewComponents(child->gameObject());
}

}  // namespace

void Cloner::Empty(GameObject& root) {
  // Out of the lookups before the components are made anew: the new ones were never listed.
  BuildAccess::Retire(root);
  RenewComponents(root);
}

void Cloner::RefillTree(const GameObject& original, GameObject& tree) {
  BuildAccess::Readmit(tree);
  tree.SetName(original.Name());
  clones_.Add(&original, &tree);
  clones_.Add(&original.transform(), &tree.transform());
  BuildAccess::SetActiveSelf(tree, original.ActiveSelf());
  tree.SetLayer(original.Layer());
  const auto& components = tree.Components();
  std::size_t i = 1;
  ForEachCopiedComponent(original, [&](const Component& c) {
    // Steps only for registered originals, in the same walk as SameShape; on a tree of another
    // shape the index could pass the end.
    Component& component = *components[i++];
    BuildAccess::SetEnabled(component, c.Enabled());
    BuildAccess::Reattach(tree, component, c.Type());
    clones_.Add(&c, &component);
  });
  const auto& children = original.transform().Children();
  const auto& treeChildren = tree.transform().Children();
  // Children pair up by position and are already linked, so unlike CopyTree nothing is added to
  // the parent.
  for (std::size_t k = 0; k < children.size(); ++k) {
    const Transform& child = *children[k];
    GameObject& childTree = treeChildren[k]->gameObject();
    RefillTree(child.gameObject(), childTree);
    BuildAccess::SetLocalPlacement(childTree.transform(), child.LocalPosition(), child.LocalRotation(),
                                   child.LocalScale());
  }
}

void Cloner::CopyFields(const GameObject& original) {
  const auto& components = original.Components();
  for (std::size_t i = 1; i < components.size(); ++i) {
    const Component& c = *components[i];
    // No entries are added during this pass, so clones_ is sorted once, at the first lookup.
    auto it = clones_.find(&c);
    if (it == clones_.end()) continue;
    // Both sides have the same registered type, which FieldCopier relies on when it finds fields
    // by offset.
    c.Type()->copy(c, *it->second, clones_);
  }
  for (Transform* child : original.transform().Children()) CopyFields(child->gameObject());
}

}  // namespace platform
